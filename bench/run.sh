#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them.
# Usage: bench/run.sh [benchmark-name ...] [-- benchmark arguments]
#   e.g. bench/run.sh blur png;  bench/run.sh launch -- --peers all
# Each area may also have bench/<area>/compare.sh, which runs peer tools on the
# same input in the same run and prints ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR=${QUIBBET_BENCH_BUILD_DIR:-build/bench}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIBBET_TESTS=OFF -DQUIBBET_BENCH=ON
fi
cmake --build "$BUILD_DIR" -j "${QUIBBET_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ $# -gt 0 ] && shift
args=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for b in "$BUILD_DIR"/bench/*/bench_*; do names+=("$(basename "$b" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
  bin=$(find "$BUILD_DIR/bench" -name "bench_$n" -type f -perm -u+x | head -1)
  [ -n "$bin" ] || { echo "bench/run.sh: no benchmark named $n" >&2; exit 1; }
  echo "== $n"
  "$bin" "${args[@]}"
  if [ -x "bench/$n/compare.sh" ]; then "bench/$n/compare.sh" "$BUILD_DIR"; fi
done
