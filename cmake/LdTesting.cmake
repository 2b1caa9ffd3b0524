include(GoogleTest)

# ld_add_test(<name> LABEL <unit|gui|e2e> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>]
#             [EMULATOR <command...>])
# Builds one GoogleTest program and registers each of its tests with ctest under the label.
function(ld_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENV;EMULATOR" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET ld_wine_start_mark)
    target_link_libraries(${name} PRIVATE ld_wine_start_mark)
  endif()
  set(properties LABELS ${ARG_LABEL})
  if(ARG_ENV)
    list(APPEND properties ENVIRONMENT "${ARG_ENV}")
  endif()
  # Another emulator than the build's (a Wine prefix of its own), for discovery and the runs. The
  # first discovery may create the prefix.
  set(discovery)
  if(ARG_EMULATOR)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_EMULATOR}")
    set(discovery DISCOVERY_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${discovery} PROPERTIES ${properties})
endfunction()
