#!/usr/bin/env bash
# PNG writers of vips (size and time ratios) and ImageMagick, and ImageMagick
# drawing the export scene, beside bench_png. Usage: bench/png/compare.sh [build-dir]
set -euo pipefail
exec python3 "$(dirname "$0")/compare_peers.py" png "${1:-build/bench}"
