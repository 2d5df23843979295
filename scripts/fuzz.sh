#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each one on a
# corpus that starts from the seeds the target writes itself.
#
# Usage: scripts/fuzz.sh [--smoke] [seconds] [target ...]
#   scripts/fuzz.sh                     five minutes on each target
#   scripts/fuzz.sh 3600 open_image     an hour on one target
#   scripts/fuzz.sh --smoke             a few seconds each on fresh seeds (./test.sh)
# Long runs keep what they find in build/fuzz/corpus/<target>; inputs that
# break a rule are saved in build/fuzz/artifacts and can be replayed with
#   build/fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-env.sh

fail() { echo "fuzz.sh: $*" >&2; exit 1; }

BUILD_DIR=$(realpath -m "${QUIBBET_FUZZ_BUILD_DIR:-build/fuzz}")
JOBS=${QUIBBET_JOBS:-$(nproc)}
ALL_TARGETS=(value_text telemetry_settings sticker_manifest export_names clipboard_documents open_image png_decoder document_format)

smoke=0
seconds=300
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  seconds=${QUIBBET_FUZZ_SMOKE_SECONDS:-3}
  shift
fi
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${ALL_TARGETS[@]}")

CLANG=${QUIBBET_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
[ -n "$CLANG" ] || fail "clang++ is missing (scripts/install-deps.sh installs it)"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  timed "fuzz configure" cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_CXX_COMPILER="$CLANG" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUIBBET_WERROR=ON -DQUIBBET_FUZZ=ON -DQUIBBET_TESTS=OFF -DQUIBBET_BENCH=OFF \
    >/dev/null || fail "CMake could not configure the fuzz build"
fi
timed "fuzz build" cmake --build "$BUILD_DIR" -j "$JOBS" --target quibbet_fuzzers || fail "the fuzz build failed"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
artifacts="$BUILD_DIR/artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# What the targets leave in the temporary folder when a rule breaks goes too.
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"

# One target's run: its seeds, then the fuzzing; a target that breaks a rule
# leaves a mark in the scratch folder.
run_target() {
  local t=$1 bin="$BUILD_DIR/fuzz/fuzz_$1" seeds="$BUILD_DIR/seeds/$1" corpus log
  rm -rf "$seeds"
  if ! QUIBBET_FUZZ_WRITE_SEEDS="$seeds" "$bin" >"$scratch/$t-seeds.log" 2>&1; then
    tail -n 30 "$scratch/$t-seeds.log" >&2
    echo "fuzz.sh: $t could not write its seeds" >&2
    touch "$scratch/$t.failed"
    return
  fi
  if [ "$smoke" -eq 1 ]; then
    corpus="$scratch/$t"
  else
    corpus="$BUILD_DIR/corpus/$t"
  fi
  mkdir -p "$corpus"
  log="$scratch/$t.log"
  echo "fuzz.sh: $t for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
      -artifact_prefix="$artifacts/$t-" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    touch "$scratch/$t.failed"
  elif [ "$smoke" -eq 0 ]; then
    grep -E '^(Done|#[0-9]+ *DONE)' "$log" || true
  fi
}

# Each target runs on one core, so as many run side by side as there are jobs.
for t in "${targets[@]}"; do
  [ -x "$BUILD_DIR/fuzz/fuzz_$t" ] || fail "no fuzz target named $t"
done
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
wait

failed=()
for t in "${targets[@]}"; do
  if [ -e "$scratch/$t.failed" ]; then
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || fail "rules broken in: ${failed[*]} (inputs in $artifacts)"
