# Precompiled headers: the standard library, fmt and (for the tests) GoogleTest make up most of
# what each of our sources compiles, so they are compiled once per build tree and reused by every
# target (a second copy for the tests, with GoogleTest). Only headers outside the project go in:
# a change to one of ours must still rebuild just what includes it, and ccache hits alike in
# every checkout. A source must still include what it uses: clang-tidy reads them without these.
#
# Not with clang: its precompiled headers remember the absolute paths and times of their
# inputs, which breaks ccache between checkouts (the clang tree builds only the fuzz targets).
include_guard(GLOBAL)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  option(WILDRIDE_PCH "Precompile the common library headers" ON)
else()
  set(WILDRIDE_PCH OFF)
endif()

# ccache caches what is compiled with a precompiled header only when told it may. Its own
# creation too, which matters: GCC never writes the same one twice, so one compiled afresh
# would make every source that uses it miss the cache.
if(WILDRIDE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(WILDRIDE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <limits> <map> <memory>
  <optional> <span> <string> <string_view> <type_traits> <typeindex> <unordered_map> <utility>
  <vector> <fmt/format.h>)

# wildride_precompiled_base(NAME HEADER...): a target that only builds the precompiled header,
# with the same options as every target of ours (a precompiled header is used only with those).
function(wildride_precompiled_base name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Only here so that the precompiled headers have a target to be built in.\n")
  endif()
  add_library(${name} STATIC ${source})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  target_link_libraries(${name} PRIVATE fmt::fmt)
  _wildride_warnings(${name})
endfunction()

if(WILDRIDE_PCH)
  wildride_precompiled_base(wildride_pch ${WILDRIDE_PCH_HEADERS})
  if(WILDRIDE_BUILD_TESTS)
    wildride_precompiled_base(wildride_test_pch ${WILDRIDE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    target_link_libraries(wildride_test_pch PRIVATE GTest::gtest GTest::gmock)
  endif()
endif()

# Whether TARGET gets preprocessor definitions from what it links (SDL's -D_REENTRANT, say)
# other than fmt's, which the shared precompiled headers were made with. GCC refuses a
# precompiled header made without the definitions a source has.
function(_wildride_links_other_definitions target out)
  get_target_property(expected fmt::fmt INTERFACE_COMPILE_DEFINITIONS)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  set(${out} FALSE PARENT_SCOPE)
  while(queue)
    list(POP_FRONT queue item)
    # $<LINK_ONLY:...>: a static library's private link, which passes on no definitions.
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(definitions ${item} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(options ${item} INTERFACE_COMPILE_OPTIONS)
    foreach(option ${options})
      if(option MATCHES "^-D(.+)")
        list(APPEND definitions ${CMAKE_MATCH_1})
      endif()
    endforeach()
    foreach(definition ${definitions})
      if(definition AND NOT definition IN_LIST expected)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
endfunction()

# wildride_use_precompiled(TARGET [TEST]): TARGET reuses the tree's precompiled headers, or has
# its own made with its definitions when what it links brings other ones. Call it after the
# target's target_link_libraries.
function(wildride_use_precompiled target)
  if(NOT WILDRIDE_PCH)
    return()
  endif()
  set(base wildride_pch)
  set(headers ${WILDRIDE_PCH_HEADERS})
  if("TEST" IN_LIST ARGN)
    set(base wildride_test_pch)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  _wildride_links_other_definitions(${target} own)
  if(own)
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  # fmt's definitions, which the shared precompiled header was made with: GCC uses one only
  # where the macros it saw are defined alike.
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:fmt::fmt,INTERFACE_COMPILE_DEFINITIONS>)
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()
