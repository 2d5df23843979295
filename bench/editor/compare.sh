#!/usr/bin/env bash
# vips and ImageMagick decoding the same PNG and JPEG beside bench_editor.
# Usage: bench/editor/compare.sh [build-dir]
set -euo pipefail
exec python3 "$(dirname "$0")/compare_peers.py" "${1:-build/bench}"
