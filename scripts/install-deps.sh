#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Quibbet needs to build, run and test.
# Only packages that are missing are installed; the list is printed first.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libtsan2
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-image-formats-plugins qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
  libgl-dev libxcb1-dev
  nlohmann-json3-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libdeflate-dev libpng-dev
  fonts-inter fonts-dejavu-core
  xvfb xauth xdotool xclip x11-utils openbox libx11-dev libxext-dev libxdamage-dev
  qt6-wayland sway wl-clipboard wtype libwayland-dev libwayland-bin wayland-protocols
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

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)
fi

# The German step of the end-to-end path runs under de_DE.UTF-8. Qt takes the
# language from the environment either way; the C library wants the locale
# built, or Qt warns that it falls back to C.UTF-8.
german_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || [ ! -f /etc/locale.gen ]; then
    return 0
  fi
  echo "quibbet: generating the de_DE.UTF-8 locale"
  if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null || return 0
  fi
  "${SUDO[@]}" locale-gen >/dev/null || echo "quibbet: could not generate de_DE.UTF-8 (the German path step only warns)" >&2
}

if [ ${#missing[@]} -eq 0 ]; then
  german_locale
  exit 0
fi

echo "quibbet: installing missing packages: ${missing[*]}"
if [ "${SUDO[*]}" = false ]; then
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
german_locale
