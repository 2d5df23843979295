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
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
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

failed=()
for t in "${targets[@]}"; do
  bin="$BUILD_DIR/fuzz/fuzz_$t"
  [ -x "$bin" ] || fail "no fuzz target named $t"
  seeds="$BUILD_DIR/seeds/$t"
  rm -rf "$seeds"
  QUIBBET_FUZZ_WRITE_SEEDS="$seeds" "$bin" >"$scratch/$t-seeds.log" 2>&1 ||
    { tail -n 30 "$scratch/$t-seeds.log" >&2; fail "$t could not write its seeds"; }
  if [ "$smoke" -eq 1 ]; then
    corpus="$scratch/$t"
  else
    corpus="$BUILD_DIR/corpus/$t"
  fi
  mkdir -p "$corpus"
  log="$scratch/$t.log"
  echo "fuzz.sh: $t for ${seconds}s"
  # A bomb or a hang has to fail fast instead of stalling the run.
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
      -artifact_prefix="$artifacts/$t-" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    failed+=("$t")
  elif [ "$smoke" -eq 0 ]; then
    grep -E '^(Done|#[0-9]+ *DONE)' "$log" || true
  fi
done

[ ${#failed[@]} -eq 0 ] || fail "rules broken in: ${failed[*]} (inputs in $artifacts)"
