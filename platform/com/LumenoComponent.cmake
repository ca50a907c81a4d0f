# Component libraries: shared libraries created by ProgID and loaded with dlopen.

# lumeno_component(name SOURCES ... DEPS ...): a loadable component, registered into
# LUMENO_BUILD_HOME (cmake/Lumeno.cmake) after each build.
function(lumeno_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumeno_com)
  lumeno_warnings(${name})
  add_dependencies(${name} lumeno-regsvr)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env LUMENO_HOME=${LUMENO_BUILD_HOME} $<TARGET_FILE:lumeno-regsvr> -q $<TARGET_FILE:${name}>
    VERBATIM)
endfunction()

# lumeno_component_host(target): a program that loads components exports its symbols, so that the
# components bind to its runtime (one class table, one locale, one set of services).
function(lumeno_component_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
