# Every target of ours gets the same warnings (CI turns them into errors), reuses the
# precompiled headers (cmake/Precompiled.cmake; TEST: the tests' set, with GoogleTest) and is
# compiled in unity groups (cmake/Unity.cmake).
function(wildride_target_defaults target)
  _wildride_warnings(${target})
  wildride_use_precompiled(${target} ${ARGN})
  wildride_unity(${target})
endfunction()

function(_wildride_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(WILDRIDE_WERROR)
    # g++ 12's optimiser reports std::string's inlined copies as overlapping, past the largest
    # object or out of bounds, and a replaced global operator new as mismatched (false
    # positives, GCC bugs 105329, 105651, 107852 and 109224; which sources they hit changes with
    # how it inlines, precompiled headers or not); they stay warnings, everything else fails
    # the build. Real out-of-bounds accesses are the sanitizer build's to find.
    target_compile_options(${target} PRIVATE -Werror -Wno-error=restrict -Wno-error=stringop-overflow
                                             -Wno-error=array-bounds -Wno-error=mismatched-new-delete)
  endif()
endfunction()

if(WILDRIDE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library per engine/kit/game folder, named after its path: engine/core -> wildride_engine_core.
function(wildride_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  wildride_target_defaults(${name})
endfunction()

# A library of every .cpp in the calling folder, for folders several people add files to.
function(wildride_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    wildride_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
