# Helpers shared by every CMakeLists of the tree.

# Every target of ours, the benchmarks and fuzz targets included, builds with these
# warnings; the test command turns them into errors (SONGROVE_WERROR).
option(SONGROVE_WERROR "Treat warnings in our own code as errors" OFF)
set(SONGROVE_WARNINGS -Wall -Wextra -Wpedantic)
if(SONGROVE_WERROR)
  list(APPEND SONGROVE_WARNINGS -Werror)
endif()

# Qt's strict string rules for the program's own sources: no implicit conversion between
# QString, 8-bit strings and QUrl, and nothing Qt deprecated before 6.4.
set(SONGROVE_QT_STRICT
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# songrove_core_module(NAME SOURCES src... [DEPS mod...] [LIBS target...])
# One static library per folder of src/core, named songrove_core_NAME, built from the
# sources listed. DEPS names other core modules, LIBS further link targets.
function(songrove_core_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "songrove_core_module(${name}) lists no SOURCES")
  endif()
  add_library(songrove_core_${name} STATIC ${ARG_SOURCES})
  target_include_directories(songrove_core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(songrove_core_${name} PRIVATE ${SONGROVE_WARNINGS})
  target_compile_definitions(songrove_core_${name} PRIVATE ${SONGROVE_QT_STRICT})
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND deps songrove_core_${dep})
  endforeach()
  target_link_libraries(songrove_core_${name} PUBLIC Qt6::Core ${deps} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY SONGROVE_CORE_MODULES songrove_core_${name})
endfunction()

# songrove_gtest(NAME SOURCES src... LIBS target...)
# A GoogleTest executable registered with CTest, case by case. Cases that run the office
# suite (LibreOffice) hold "OfficeSuite" or "LibreOffice" in their names and share one
# resource lock, so that CTest never runs two of them at once (tests/support/office_suite.h).
function(songrove_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/offscreen_default.cpp)
  target_compile_options(${name} PRIVATE ${SONGROVE_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/gtest_qt.h)
  target_compile_definitions(${name} PRIVATE SONGROVE_GTEST=1)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main Qt6::Core ${ARG_LIBS})
  set(office_cases "*OfficeSuite*:*LibreOffice*")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${office_cases}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${office_cases}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}" RESOURCE_LOCK office_suite)
endfunction()

# songrove_qtest(NAME SOURCES src... LIBS target... [LABELS label...] [ENV VAR=value...])
# A QtTest executable registered with CTest as one test, run offscreen. Tests labelled
# "ui" are registered a second time as NAME_x11 (label "x11"), run with -platform xcb on
# the X server named by DISPLAY; the default pass leaves those out (ctest -LE x11).
function(songrove_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SONGROVE_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  # The program's caches (the lyrics index) go to a folder of the test's own, never to the
  # user's home; a test may still point XDG_CACHE_HOME elsewhere itself.
  list(PREPEND ARG_ENV "XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.cache")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  # Tests that print find their job among the PDFs of one printer: one at a time.
  if("cups" IN_LIST ARG_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK cups)
  endif()
  if("ui" IN_LIST ARG_LABELS)
    add_test(NAME ${name}_x11 COMMAND ${name} -platform xcb)
    set_tests_properties(${name}_x11 PROPERTIES LABELS "x11" RUN_SERIAL TRUE)
    if(ARG_ENV)
      set_tests_properties(${name}_x11 PROPERTIES ENVIRONMENT "${ARG_ENV}")
    endif()
  endif()
endfunction()

# songrove_bench(NAME SOURCES src... LIBS target...)
function(songrove_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SONGROVE_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# songrove_fuzz(NAME SOURCES src... LIBS target...)
function(songrove_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${SONGROVE_WARNINGS} -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

