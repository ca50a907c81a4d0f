# Helpers shared by every folder's CMakeLists.

# The $LUMENO_HOME of development runs and of the tests: the build registers its components there,
# and no test touches the user's own.
set(LUMENO_BUILD_HOME "${CMAKE_BINARY_DIR}/lumeno_home" CACHE PATH "LUMENO_HOME of development runs and tests")
# Where the PostgreSQL cluster shared by a test run is described (db/testing/PgCluster.h).
set(LUMENO_PG_CLUSTER_FILE "${CMAKE_BINARY_DIR}/test-pg/cluster")

# Warnings as errors on our own code only.
function(lumeno_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# lumeno_library(name [SHARED] SOURCES ... DEPS ...): the library of one folder. The runtime under
# platform/ and common/ is SHARED, so that a process holds one copy of each module's state whichever
# program or component links it; a component's own layers are static and end up in its plug-in.
function(lumeno_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  lumeno_warnings(${name})
endfunction()

# lumeno_peer(name SOURCES ... DEPS ...): a program a test starts as a second user; it defines
# PeerMain, and its main runs it under the tests' check of the money writers (db/testing/PeerMain.cpp).
function(lumeno_peer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumeno_peer_main)
  # Its functions named in the frames of a breach of the write check.
  target_link_options(${name} PRIVATE -rdynamic)
  lumeno_warnings(${name})
endfunction()

# lumeno_test(name SOURCES ... DEPS ...): one GoogleTest program, each test its own ctest entry,
# labelled with the program's name; its main judges the run against the deviation list.
function(lumeno_test name)
  if(NOT LUMENO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest lumeno_test_main)
  # Its functions named in the frames of a breach of the write check.
  target_link_options(${name} PRIVATE -rdynamic)
  lumeno_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                  FIXTURES_REQUIRED lumeno_pg
                                  LABELS ${name})
  # PROPERTIES above are read as name-value pairs, which would split a list value, so the
  # environment changes go on the discovered tests from a file ctest reads after their own.
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_file}"
       "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION\n"
       "    \"LUMENO_HOME=set:${LUMENO_BUILD_HOME};LUMENO_DBUS_SERVICES=set:${CMAKE_BINARY_DIR}/dbus-services;"
       "LUMENO_TEST_PG_CLUSTER=set:${LUMENO_PG_CLUSTER_FILE}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()
