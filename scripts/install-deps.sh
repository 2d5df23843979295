#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Quibbet needs to build, run and test.
# Only packages that are missing are installed; the list is printed first.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libtsan2
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev
  libgl-dev
  nlohmann-json3-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libdeflate-dev libpng-dev
  fonts-inter fonts-dejavu-core
  xvfb xauth xdotool xclip libx11-dev libxext-dev
  qt6-wayland sway wl-clipboard wtype
  at-spi2-core dbus python3-pyatspi
  pngcheck imagemagick
  desktop-file-utils appstream
  dpkg-dev file help2man lintian
  unrtf
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "quibbet: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "quibbet: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq; then
  echo "quibbet: apt-get update failed; check the network or the package sources" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "quibbet: could not install: ${missing[*]}" >&2
  exit 1
fi
