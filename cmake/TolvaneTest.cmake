# tolvane_add_test(<name> SOURCES ... [LIBS ...])
# One GoogleTest executable, linked with the shared helpers of tests/support; its cases are
# discovered before the tests run, so a build does not have to start every test binary.
# A program that links a Qt test main (tolvane_testsupport_qt, or tolvane_testsupport_app for the
# dialogs inside the program's application object) runs on a private X server (Xvfb), as a user's
# windows do, and runs twice: at device scale 1 and, its tests named "<test>@1.5x", at 1.5; one that
# builds the program's dialogs also at 1.25 and 2, where their layout checks must hold too.
# A discovered test's ENVIRONMENT holds one entry (the discovery keeps no more): the display and
# its scale are one value, the sanitizers' options are compiled into the test support.
function(tolvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tolvane_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      TOLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TOLVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if("tolvane_testsupport_qt" IN_LIST T_LIBS OR "tolvane_testsupport_app" IN_LIST T_LIBS)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "TOLVANE_TEST_DISPLAY=xvfb")
    tolvane_add_scaled_run(${name} 1.5)
    # The program's dialogs as shown, their layout checked, also between and above those two.
    if("tolvane_testsupport_app" IN_LIST T_LIBS)
      tolvane_add_scaled_run(${name} 1.25)
      tolvane_add_scaled_run(${name} 2)
    endif()
  else()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# tolvane_add_scaled_run(<name> <scale> [FILTER <gtest filter>])
# Runs the windowed test program's cases (those the filter selects) once more at a device scale,
# named "<test>@<scale>x"; their screenshots are named so too.
function(tolvane_add_scaled_run name scale)
  cmake_parse_arguments(S "" "FILTER" "" ${ARGN})
  set(filter_args)
  if(S_FILTER)
    set(filter_args TEST_FILTER "${S_FILTER}")
  endif()
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TEST_SUFFIX "@${scale}x"
      ${filter_args}
      PROPERTIES ENVIRONMENT "TOLVANE_TEST_DISPLAY=xvfb@${scale}")
endfunction()
