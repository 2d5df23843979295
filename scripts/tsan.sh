#!/usr/bin/env bash
# Builds the telemetry, performance and remote-telemetry tests with
# ThreadSanitizer in build/tsan and runs them. The outside libraries' own
# workings are suppressed through tests/tsan.supp (set by ctest); any report
# left stops the test that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-env.sh

fail() { echo "tsan.sh: $*" >&2; exit 1; }

./scripts/install-deps.sh || fail "could not install the build dependencies (see above)"

BUILD_DIR=${QUIBBET_TSAN_BUILD_DIR:-build/tsan}
JOBS=${QUIBBET_JOBS:-$(nproc)}
TESTS=(telemetry performance telemetry_otlp telemetry_module)

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  timed "tsan configure" cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUIBBET_WERROR=ON -DQUIBBET_TSAN=ON -DQUIBBET_TESTS=ON -DQUIBBET_BENCH=OFF \
    || fail "CMake could not configure the thread-sanitizer build"
fi
timed "tsan build" cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TESTS[@]/#/test_}" \
  || fail "the thread-sanitizer build failed"

cd "$BUILD_DIR"
pattern="^($(IFS='|'; echo "${TESTS[*]}"))\$"
timed "tsan tests" ctest --output-on-failure -j "$JOBS" -R "$pattern" "$@"
