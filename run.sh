#!/usr/bin/env bash
# Installs what is missing, builds Quibbet (optimised) and launches the editor.
# Usage: ./run.sh [image]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/build-env.sh

fail() { echo "run.sh: $*" >&2; exit 1; }

./scripts/install-deps.sh || fail "could not install the build dependencies (see above)"

BUILD_DIR=${QUIBBET_RUN_BUILD_DIR:-build/release}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIBBET_TESTS=OFF -DQUIBBET_BENCH=OFF \
    || fail "CMake could not configure the build"
fi
cmake --build "$BUILD_DIR" --target quibbet -j "$(nproc)" || fail "the build failed"

args=()
if [ $# -gt 0 ]; then
  case "$1" in
    # Options and "-" (an image on standard input) go to quibbet as they are.
    -*) args=("$@") ;;
    *)
      [ -e "$1" ] || fail "no such file: $1"
      args+=("$(realpath "$1")")
      ;;
  esac
fi
needs_display=1
case "${1:-}" in --help | -h | --version) needs_display=0 ;; esac
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  fail "no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it inside a desktop session or under xvfb-run"
fi
exec "$BUILD_DIR/src/shell/quibbet" "${args[@]}"
