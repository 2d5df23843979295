#!/bin/sh
# Renders every sticker SVG in this folder to a 512 px PNG one folder up.
# Run by hand after editing the artwork; the PNGs are committed.
# Needs g++ and the Qt 6 SVG development files (qt6-svg-dev).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/.."}
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
g++ -std=c++20 -O1 -fPIC -o "$tool/render_stickers" "$here/render_stickers.cpp" \
    $(pkg-config --cflags --libs Qt6Svg Qt6Gui Qt6Core)
QT_QPA_PLATFORM=offscreen "$tool/render_stickers" 512 "$out" "$here"/*.svg
