# Unity builds: each target's sources are compiled a few at a time, each group as one
# translation unit, so the headers they share are parsed and instantiated once a group instead
# of once a source. That halves what a cold build costs; a change to one source recompiles its
# group. CMake's own unity build writes absolute paths into the group files, which would make
# every compile miss ccache in another checkout, so the groups here name their sources relative
# to the project folder (found through its include path), as ccache's base folder does.
#
# Within a target, names in anonymous namespaces must differ from file to file (the compiler
# says which clash); a source with flags of its own is compiled alone.
include_guard(GLOBAL)

option(WILDRIDE_UNITY "Compile each target's sources in groups, one translation unit each" ON)
set(WILDRIDE_UNITY_GROUP 8 CACHE STRING "Sources in one unity group")

# wildride_unity(TARGET): groups TARGET's sources once the calling folder's CMakeLists is read,
# so that sources and source properties set after the target was made count too.
function(wildride_unity target)
  if(WILDRIDE_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _wildride_unity_group [[${target}]])")
  endif()
endfunction()

function(_wildride_unity_group target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(grouped "")
  set(kept "")
  foreach(source ${sources})
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    set(own "")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value "${path}" ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    if(path MATCHES "\\.cpp$" AND NOT own AND NOT relative MATCHES "^\\.\\.")
      list(APPEND grouped "${relative}")
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  list(LENGTH grouped count)
  if(count LESS 2)
    return()
  endif()
  list(SORT grouped)
  set(index 0)
  set(group_files "")
  while(grouped)
    set(text "// Made by cmake/Unity.cmake: sources of ${target} compiled as one.\n")
    foreach(i RANGE 1 ${WILDRIDE_UNITY_GROUP})
      if(NOT grouped)
        break()
      endif()
      list(POP_FRONT grouped relative)
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    # Written only when it changes, so that a configure run rebuilds nothing by itself.
    set(file "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp")
    file(WRITE "${file}.new" "${text}")
    file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
    file(REMOVE "${file}.new")
    list(APPEND group_files "${file}")
    math(EXPR index "${index} + 1")
  endwhile()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${group_files})
endfunction()
