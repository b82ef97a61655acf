# Installs the build tree into a scratch prefix and checks that the result is
# a program folder like the tree's bin/: every program the build puts there
# (a new program without an install rule would be missed), every file of
# resources/program and the database templates, the programs executable.
#   cmake -DBUILD_DIR=... -DPROGRAM_DIR=... -DSOURCE_DIR=... -P CheckInstall.cmake
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()

file(GLOB resources RELATIVE ${SOURCE_DIR}/resources/program ${SOURCE_DIR}/resources/program/*)
set(expected ${resources} ToDo_Clean.MDB FileHistory_Clean.mdb Help/VXAStudio.htm)
set(programs)
file(GLOB built RELATIVE ${PROGRAM_DIR} ${PROGRAM_DIR}/*)
foreach(name ${built})
  if(NOT IS_DIRECTORY ${PROGRAM_DIR}/${name})
    file(READ ${PROGRAM_DIR}/${name} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND expected ${name})
      list(APPEND programs ${name})
    endif()
  endif()
endforeach()

foreach(name ${expected})
  if(NOT EXISTS ${prefix}/${name})
    message(FATAL_ERROR "the installed program folder lacks ${name}")
  endif()
endforeach()
foreach(name ${programs} VXAStudioStub)
  execute_process(COMMAND test -x ${prefix}/${name} RESULT_VARIABLE notExecutable)
  if(notExecutable)
    message(FATAL_ERROR "the installed ${name} is not executable")
  endif()
endforeach()
list(LENGTH programs count)
message(STATUS "installed program folder holds ${count} programs: ${programs}")
file(REMOVE_RECURSE ${prefix})
