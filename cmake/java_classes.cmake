# Java classes compiled at build time: `target` builds `class_dir` from the
# sources (the folder is made afresh each time a source changes).
function(bw_java_classes target class_dir comment)
  set(sources ${ARGN})
  set(stamp ${class_dir}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${class_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${class_dir}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -nowarn -d ${class_dir} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources}
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
