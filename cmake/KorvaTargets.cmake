# korva_add_tests(NAME SOURCES ... LIBS ...)
# One GoogleTest executable per area; every test case becomes a CTest test,
# labelled with the executable's name (ctest -L db_tests runs one area).
# The shared test main creates the QApplication on the offscreen platform.
function(korva_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korva_test_main ${ARG_LIBS})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()
