#!/usr/bin/env bash
# Takes the README's pictures of the editor in the light and the dark
# appearance, at 1x and 2x, each on an X server and a D-Bus session of its
# own with the test build's stand-in for the desktop's settings portal.
#
#   scripts/appearance-screenshots.sh BUILD_DIR OUTPUT_DIR [IMAGE]
#
# BUILD_DIR is a build with the tests (it has src/shell/quibbet and
# tests/desktop/fake_settings_portal); IMAGE is opened in the editor.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUTPUT_DIR [IMAGE]" >&2
  exit 2
fi
build=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
image=${3:+$(readlink -f "$3")}
app="$build/src/shell/quibbet"
portal="$build/tests/desktop/fake_settings_portal"
for needed in "$app" "$portal"; do
  [ -x "$needed" ] || { echo "no program at $needed" >&2; exit 1; }
done

# One picture: SCHEME is the portal's colour scheme (1 dark, 2 light).
shoot() {
  local scheme=$1 scale=$2 name=$3
  local home
  home=$(mktemp -d)
  # Settings of its own, with the analytics question already answered, so
  # no sheet covers the editor.
  mkdir -p "$home/.config/Quibbet"
  printf '[General]\nanalyticsConsent.v1=false\n' >"$home/.config/Quibbet/Quibbet.conf"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_SCALE_FACTOR="$scale" \
    ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 $((1000 * scale))x$((900 * scale))x24" \
    dbus-run-session -- bash -c '
      coproc PORTAL { "$1" org.freedesktop.appearance color-scheme u "$2"; }
      read -r ready <&"${PORTAL[0]}"
      "$3" ${5:+"$5"} & app=$!
      sleep 4
      import -window root "$4"
      kill "$app"; wait "$app" 2>/dev/null || true
      kill "$PORTAL_PID" 2>/dev/null || true
    ' shoot "$portal" "$scheme" "$app" "$out/$name" "$image"
  rm -rf "$home"
  echo "wrote $out/$name"
}

shoot 2 1 editor-light.png
shoot 1 1 editor-dark.png
shoot 2 2 editor-light@2x.png
shoot 1 2 editor-dark@2x.png
