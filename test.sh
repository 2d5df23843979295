#!/usr/bin/env bash
# Installs what is missing, builds Quibbet with warnings as errors and the
# address and undefined-behaviour sanitizers, runs every test, then runs each
# fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/build-env.sh

fail() { echo "test.sh: $*" >&2; exit 1; }

timed install ./scripts/install-deps.sh || fail "could not install the build dependencies (see above)"

BUILD_DIR=${QUIBBET_TEST_BUILD_DIR:-build/test}
JOBS=${QUIBBET_JOBS:-$(nproc)}

# The test build names a collector (on loopback, where nothing listens) so the
# end-to-end path sees the consent question that builds with a collector ask;
# a build without one never asks.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  timed configure cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUIBBET_WERROR=ON -DQUIBBET_SANITIZE=ON -DQUIBBET_TESTS=ON -DQUIBBET_BENCH=ON \
    -DQUIBBET_ANALYTICS_ENDPOINT="${QUIBBET_TEST_ANALYTICS_ENDPOINT:-https://127.0.0.1:1}" \
    || fail "CMake could not configure the test build"
fi
timed build cmake --build "$BUILD_DIR" -j "$JOBS" || fail "the test build failed"

# Tests that need a real X server (clipboard round trips) run under xvfb-run.
# Most tests spend their time waiting (timers, other processes, a person's
# pace), so ctest runs twice as many at once as there are cores.
CTEST_JOBS=${QUIBBET_CTEST_JOBS:-$((JOBS * 2))}
# The desktop's choice of Qt theme and style is not the tests' business.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
run_ctest() {
  if command -v xvfb-run >/dev/null 2>&1; then
    (cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$CTEST_JOBS" "$@")
  else
    (cd "$BUILD_DIR" && ctest --output-on-failure -j "$CTEST_JOBS" "$@")
  fi
}
status=0
timed ctest run_ctest "$@" || status=$?

# The fuzz targets build with clang in a folder of their own (build/fuzz) and
# each runs for a few seconds on the seeds it writes; scripts/fuzz.sh runs
# them for longer.
if [ "${QUIBBET_FUZZ_SMOKE:-1}" != 0 ]; then
  timed fuzz ./scripts/fuzz.sh --smoke || status=1
fi
# The telemetry, performance and remote-telemetry tests again under
# ThreadSanitizer (build/tsan), where the worker threads live.
if [ "${QUIBBET_TSAN:-1}" != 0 ]; then
  timed tsan ./scripts/tsan.sh || status=1
fi
exit "$status"
