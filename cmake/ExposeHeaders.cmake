# Each target shows the targets that link it its own headers and nothing else.
# expose_headers(TARGET [PUBLIC header...] [PRIVATE header...]) links each
# named header (a path from the source root, such as platform/label.h) into a
# folder of the build that belongs to that target alone, under the same path,
# and makes that folder the target's include directory: PUBLIC headers for
# the target and whatever links it, PRIVATE ones for the target's own sources.
# The source root itself is nobody's include directory, so an #include that
# runs against the direction of the links names a file the compiler cannot
# find, and the build fails.
function(expose_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  foreach(scope PUBLIC PRIVATE)
    if(NOT arg_${scope})
      continue()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/include/${target}-${scope})
    file(REMOVE_RECURSE ${folder})  # no header left over from an earlier configure
    foreach(header IN LISTS arg_${scope})
      if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
        message(FATAL_ERROR "expose_headers(${target}): no header ${header}")
      endif()
      get_filename_component(subfolder ${folder}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${subfolder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${folder})
  endforeach()
endfunction()
