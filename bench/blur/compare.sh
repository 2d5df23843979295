#!/usr/bin/env bash
# OpenCV at every blur strength, vips gaussblur and ImageMagick's blur beside
# bench_blur.
# Usage: bench/blur/compare.sh [build-dir]
set -euo pipefail
exec python3 "$(dirname "$0")/../png/compare_peers.py" blur "${1:-build/bench}"
