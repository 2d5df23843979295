# Shared compile settings and helpers for every Quibbet target.

add_library(quibbet_options INTERFACE)
target_compile_options(quibbet_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(quibbet_options INTERFACE QT_NO_KEYWORDS)
if(QUIBBET_WERROR)
  target_compile_options(quibbet_options INTERFACE -Werror)
endif()
# Fuzzing instruments every library for coverage and always runs with the
# sanitizers; only the fuzz targets themselves link libFuzzer's main.
if(QUIBBET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUIBBET_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(QUIBBET_SANITIZE ON)
  target_compile_options(quibbet_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(QUIBBET_SANITIZE)
  target_compile_options(quibbet_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(quibbet_options INTERFACE -fsanitize=address,undefined)
endif()
if(QUIBBET_TSAN)
  if(QUIBBET_SANITIZE)
    message(FATAL_ERROR "QUIBBET_TSAN and QUIBBET_SANITIZE cannot be combined: pick one")
  endif()
  target_compile_options(quibbet_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quibbet_options INTERFACE -fsanitize=thread)
endif()

# What every test sees: the offscreen platform, English whatever the
# desktop's language (the tests compare English texts), the source tree, and
# the sanitizers' settings. The outside libraries of remote telemetry are not built
# with ThreadSanitizer, so their inner workings are suppressed (only those).
set(QUIBBET_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  # Whatever theme or style the desktop gives Qt programs stays out of the
  # tests: they see the interface's own palette and style only.
  "QT_QPA_PLATFORMTHEME="
  "QT_STYLE_OVERRIDE="
  "LC_ALL=C.UTF-8"
  "LANGUAGE="
  "QUIBBET_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
if(QUIBBET_TSAN)
  list(APPEND QUIBBET_TEST_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
endif()

# quibbet_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Makes the static library quibbet_<name> whose headers are included as
# "<name>/header.h" from src/.
function(quibbet_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(quibbet_${name} STATIC ${ARG_SOURCES})
  target_include_directories(quibbet_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(quibbet_${name} PUBLIC quibbet_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# quibbet_add_test(name SOURCES ... LIBS ...)
# One GoogleTest binary per source folder; ctest runs it with the offscreen
# Qt platform so widget tests need no display.
function(quibbet_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE quibbet_options ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${QUIBBET_TEST_ENVIRONMENT}")
endfunction()
