# Shared build settings and helpers for every component.

option(CORVANE_WERROR "Treat compiler warnings as errors (CI)" OFF)
option(CORVANE_REQUIRE_TESTDATA "Fail the configure step when the test data folder is missing (CI)" OFF)

set(CORVANE_WARNINGS -Wall -Wextra)
if(CORVANE_WERROR)
  list(APPEND CORVANE_WARNINGS -Werror)
endif()

# The public chip test vectors. Tests that read them are declared with TESTDATA (below):
# without the folder they report themselves skipped, unless CORVANE_REQUIRE_TESTDATA is on.
set(CORVANE_TESTDATA_DIR ${CMAKE_SOURCE_DIR}/../shared/testdata CACHE PATH "Public chip test vectors")
cmake_path(SET CORVANE_TESTDATA_ROOT NORMALIZE "${CORVANE_TESTDATA_DIR}")
string(REGEX REPLACE "(.)/$" "\\1" CORVANE_TESTDATA_ROOT "${CORVANE_TESTDATA_ROOT}")
if(NOT IS_DIRECTORY "${CORVANE_TESTDATA_ROOT}")
  if(CORVANE_REQUIRE_TESTDATA)
    message(FATAL_ERROR "CORVANE_REQUIRE_TESTDATA is ON, but the test data folder "
      "${CORVANE_TESTDATA_ROOT} is missing. Point the CMake option CORVANE_TESTDATA_DIR at the "
      "folder holding the public chip test vectors (-DCORVANE_TESTDATA_DIR=/path/to/testdata).")
  elseif(CORVANE_BUILD_TESTS)
    message(WARNING "The test data folder ${CORVANE_TESTDATA_ROOT} is missing: the chip vector "
      "and exerciser tests will be reported skipped. Point the CMake option "
      "CORVANE_TESTDATA_DIR at the folder holding the public chip test vectors.")
  endif()
endif()

if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(CORVANE_ASAN=1)
  # On instrumented code GCC reports uninitialised reads inside libstdc++'s std::regex that
  # are not there; the plain build keeps this warning (and CI makes it an error there).
  list(APPEND CORVANE_WARNINGS -Wno-maybe-uninitialized)
endif()

# ccache caches compilations that use a precompiled header (CORVANE_TEST_PCH) only when
# told that the header's macros and time stamps may be taken as they are.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# corvane_library(<name> [UNITY] [SOURCES ...] [DEPS ...])
# A static library whose public headers are its own directory. With UNITY (and the option
# CORVANE_UNITY) its sources are compiled in batches of 16 files, one compiler run each:
# the headers they share are read once a batch. The translated routines are weak symbols
# (game/routines.h), so a test's stand-in still replaces calls made inside one batch.
option(CORVANE_UNITY "Compile the translated game's sources in batches" ON)
function(corvane_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_UNITY AND CORVANE_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# corvane_component(<name> [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# A static library in two parts: its public headers in include/, the only directory the
# libraries that link it see, and its sources and internal headers in its own directory,
# seen by itself alone. DEPS are part of its interface, PRIVATE_DEPS only of its sources.
function(corvane_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# corvane_data_test(<name> TESTDATA <path> COMMAND <program target> [<arg>...])
# A test that reads <path> under CORVANE_TESTDATA_DIR; the program gets that full path as
# its first argument. When the path is missing at run time the test is reported skipped
# with a message naming the missing folder (cmake/testdata_guard.sh); with
# CORVANE_REQUIRE_TESTDATA a missing path fails the configure step instead.
function(corvane_data_test name)
  cmake_parse_arguments(ARG "" "TESTDATA" "COMMAND" ${ARGN})
  set(path "${CORVANE_TESTDATA_ROOT}/${ARG_TESTDATA}")
  list(POP_FRONT ARG_COMMAND target)
  set(program $<TARGET_FILE:${target}>)
  if(CORVANE_REQUIRE_TESTDATA)
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "CORVANE_REQUIRE_TESTDATA is ON, but ${path} (read by the test "
        "${name}) is missing. Point the CMake option CORVANE_TESTDATA_DIR at the folder "
        "holding the public chip test vectors.")
    endif()
    add_test(NAME ${name} COMMAND ${program} ${path} ${ARG_COMMAND})
  else()
    add_test(NAME ${name} COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testdata_guard.sh
      ${CORVANE_TESTDATA_ROOT} ${path} ${program} ${path} ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()

# The test programs' own sources (their test cases and stand-ins) are compiled with less
# optimisation than the code under test, which keeps the build's (the component libraries
# and the fixtures' libraries): -O1 in the Release build, where a test file then takes
# about two thirds of its -O3 compile time, and -O0 under the sanitizers, still
# instrumented, where it takes about half of its -O1 time.
if(CORVANE_SANITIZE)
  set(CORVANE_TEST_OPTIMIZE -O0)
else()
  set(CORVANE_TEST_OPTIMIZE $<$<CONFIG:Release>:-O1>)
endif()

# What every test program shares is compiled once, not once per program:
# corvane_test_support holds tests/support/sdl_headless.cpp (SDL runs headless in every
# test program), corvane_test_files tests/support/test_files.cpp (temporary folders and
# whole-file reads and writes, which every test program links and a test library links
# where it uses them), and with CORVANE_TEST_PCH the GoogleTest programs reuse one precompiled
# <gtest/gtest.h>, built by corvane_gtest_pch with the test programs' own flags (a header
# the compiler cannot use is a warning, so an error under CORVANE_WERROR). The compiler
# takes a precompiled header only where the macros it saw are defined alike; SDL's flags
# define _REENTRANT for the programs that link SDL, so the header and every GoogleTest
# program define it (glibc takes it as no more than a hint).
option(CORVANE_TEST_PCH "Compile GoogleTest's header once for all test programs" ON)
function(corvane_test_shared_targets)
  if(TARGET corvane_test_support)
    return()
  endif()
  add_library(corvane_test_support OBJECT ${CMAKE_SOURCE_DIR}/tests/support/sdl_headless.cpp)
  target_compile_options(corvane_test_support PRIVATE ${CORVANE_WARNINGS})
  add_library(corvane_test_files STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_files.cpp)
  target_include_directories(corvane_test_files PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_options(corvane_test_files PRIVATE ${CORVANE_WARNINGS})
  if(CORVANE_TEST_PCH)
    find_package(GTest REQUIRED)
    add_library(corvane_gtest_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/sdl_headless.cpp)
    target_compile_options(corvane_gtest_pch PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_OPTIMIZE})
    target_compile_definitions(corvane_gtest_pch PRIVATE _REENTRANT)
    target_link_libraries(corvane_gtest_pch PRIVATE GTest::gtest)
    target_precompile_headers(corvane_gtest_pch PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# corvane_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [ARGS ...] [TESTDATA <path>]
#              [GTEST [SEPARATE_CASES | ONE_PROCESS]])
# A test program registered with CTest. With GTEST it links GoogleTest's main and
# every test case is registered on its own, each run in a process of its own. Under the
# sanitizers the program is one test instead, all its cases in one process: an
# instrumented process spends about 0.2-0.5 s starting and exiting (the leak check
# scans every global), more than most cases take, and one process a program also checks
# that no case leaks into the next. SEPARATE_CASES keeps the cases apart there too, for
# the programs whose cases are long enough to be spread over the cores. ONE_PROCESS makes
# the program one test in both builds, for the programs whose cases read one long run made
# once in the process. With TESTDATA it is a corvane_data_test: the data path comes before
# ARGS.
function(corvane_test name)
  cmake_parse_arguments(ARG "GTEST;SEPARATE_CASES;ONE_PROCESS" "TESTDATA"
    "SOURCES;DEPS;LABELS;ARGS" ${ARGN})
  corvane_test_shared_targets()
  add_executable(${name} ${ARG_SOURCES})
  # Shared test helpers (tests/support/*.h) are included by name.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_OPTIMIZE})
  target_link_libraries(${name} PRIVATE corvane_test_support corvane_test_files ${ARG_DEPS})
  if(ARG_GTEST)
    find_package(GTest REQUIRED)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    if(CORVANE_TEST_PCH)
      target_compile_definitions(${name} PRIVATE _REENTRANT)
      target_precompile_headers(${name} REUSE_FROM corvane_gtest_pch)
    endif()
    if(ARG_ONE_PROCESS OR (CORVANE_SANITIZE AND NOT ARG_SEPARATE_CASES))
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    else()
      # A parameterised case is named by its suite's name generator alone (a scenario's
      # name, a shard's number): NO_PRETTY_VALUES keeps GoogleTest's "# GetParam() = ..."
      # note, a pointer that changes from run to run, out of the test's name.
      include(GoogleTest)
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  elseif(ARG_TESTDATA)
    corvane_data_test(${name} TESTDATA ${ARG_TESTDATA} COMMAND ${name} ${ARG_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  endif()
  if(NOT ARG_GTEST)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_RENDER_DRIVER=software;SDL_AUDIODRIVER=dummy"
      LABELS "${ARG_LABELS}")
  endif()
endfunction()

# corvane_test_objects(<name> SOURCES ... [DEPS ...])
# Fixtures and stand-ins that several test programs share, compiled once as an object
# library. A program that lists it in its DEPS links the objects themselves, as if it
# compiled the sources: their stand-ins still replace the game's weak routines.
function(corvane_test_objects name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest)
endfunction()

# corvane_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program.
function(corvane_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
