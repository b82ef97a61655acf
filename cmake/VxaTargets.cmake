# One static library per src/ folder. Sources are picked up by glob so that
# adding a file pair to a folder needs no edit here.
function(vxa_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# Every test has a time limit, so a test that hangs fails the run instead of
# stopping it. The longest test takes about ten seconds on an idle machine;
# the limits leave room for a loaded CI machine and for the sanitized tree,
# which runs two to three times slower. Remote tests wait on the test server,
# which some of them stop and restart.
set(VXA_TEST_TIMEOUT 120 CACHE STRING "Seconds a local test may run")
set(VXA_REMOTE_TEST_TIMEOUT 300 CACHE STRING "Seconds a test against the test server may run")

# One GoogleTest executable per tests/ folder, named test_<folder>.
function(vxa_test_folder folder)
  # TIMEOUT: seconds each test of the folder may run, for a folder whose
  # tests do work that takes long however fast the machine.
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  # What a support library compiles once is not compiled again here.
  if(VXA_TEST_SUPPORT_SOURCES)
    list(REMOVE_ITEM _src ${VXA_TEST_SUPPORT_SOURCES})
  endif()
  if(NOT _src)
    return()
  endif()
  set(_exe test_${folder})
  add_executable(${_exe} ${_src})
  set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${_exe} PRIVATE testsupport ${ARG_DEPS})
  target_compile_definitions(${_exe} PRIVATE
    VXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VXA_BUILD_PROGRAM_DIR="${VXA_PROGRAM_DIR}")
  set(_props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABEL)
    set(_timeout ${VXA_REMOTE_TEST_TIMEOUT})
    # Remote tests share the one test server (and may restart it).
    list(APPEND _props LABELS ${ARG_LABEL} RESOURCE_LOCK testserver)
  else()
    set(_timeout ${VXA_TEST_TIMEOUT})
  endif()
  if(ARG_TIMEOUT)
    set(_timeout ${ARG_TIMEOUT})
  endif()
  list(APPEND _props TIMEOUT ${_timeout})
  gtest_discover_tests(${_exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_props})
endfunction()
