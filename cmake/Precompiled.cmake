# Precompiled headers: the standard library, fmt and (for the tests) GoogleTest make up most of
# what each of our sources compiles, so they are compiled once per build tree and reused by every
# target (a second copy for the tests, with GoogleTest). Only headers outside the project go in:
# a change to one of ours must still rebuild just what includes it, and ccache hits alike in
# every checkout. A source must still include what it uses: tools/tidy.py compiles each of the
# game's alone without them.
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
set(WILDRIDE_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# wildride_precompiled_base(NAME HEADER...): a target that only builds the precompiled header,
# with the same options as every target of ours (a precompiled header is used only with those).
function(wildride_precompiled_base name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Only here so that the precompiled headers have a target to be built in.\n")
  endif()
  add_library(${name} STATIC ${source})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  target_link_libraries(${name} PRIVATE fmt::fmt nlohmann_json::nlohmann_json)
  _wildride_warnings(${name})
endfunction()

if(WILDRIDE_PCH)
  wildride_precompiled_base(wildride_pch ${WILDRIDE_PCH_HEADERS})
  if(WILDRIDE_BUILD_TESTS)
    wildride_precompiled_base(wildride_test_pch ${WILDRIDE_PCH_HEADERS} ${WILDRIDE_TEST_PCH_HEADERS})
    target_link_libraries(wildride_test_pch PRIVATE GTest::gtest GTest::gmock)
  endif()
endif()

# The preprocessor definitions TARGET gets from what it links (SDL's -D_REENTRANT, say).
function(_wildride_linked_definitions target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  set(found "")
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
      if(definition)
        list(APPEND found "${definition}")
      endif()
    endforeach()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# wildride_use_precompiled(TARGET [TEST]): TARGET reuses the tree's precompiled headers, or has
# its own, made with its own definitions, when what it links brings definitions the shared ones
# were not made with: GCC uses a precompiled header only where the macros it saw are defined
# alike. Call it after the target's target_link_libraries.
function(wildride_use_precompiled target)
  if(NOT WILDRIDE_PCH)
    return()
  endif()
  set(base wildride_pch)
  set(headers ${WILDRIDE_PCH_HEADERS})
  if("TEST" IN_LIST ARGN)
    set(base wildride_test_pch)
    list(APPEND headers ${WILDRIDE_TEST_PCH_HEADERS})
  endif()
  _wildride_linked_definitions(${target} definitions)
  _wildride_linked_definitions(${base} shared)
  foreach(definition ${definitions})
    if(NOT definition IN_LIST shared)
      target_precompile_headers(${target} PRIVATE ${headers})
      return()
    endif()
  endforeach()
  # What the shared one was made with, for its definitions (fmt's FMT_SHARED, say).
  get_target_property(links ${base} LINK_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${links})
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()
