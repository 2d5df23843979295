#!/usr/bin/env bash
# Runs user_path.py against the real quibbet binary on an X server of its own,
# inside a private D-Bus session with the accessibility bus, in a throwaway
# HOME. Everything it starts lives in one process group, which is killed on
# the way out, so nothing outlives the run.
#
#   run_user_path.sh QUIBBET_BINARY OUTPUT_FOLDER
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 QUIBBET_BINARY OUTPUT_FOLDER" >&2
  exit 2
fi

# The outer half: start the inner half as the leader of a new session and
# process group, wait for it, and kill whatever is left of that group.
if [ -z "${QUIBBET_E2E_INNER:-}" ]; then
  QUIBBET_E2E_INNER=1 setsid "$0" "$@" &
  inner=$!
  cleanup() {
    kill -TERM -- "-$inner" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 -- "-$inner" 2>/dev/null || return 0
      sleep 0.2
    done
    kill -KILL -- "-$inner" 2>/dev/null || true
  }
  trap 'cleanup; exit 143' TERM INT HUP
  status=0
  wait "$inner" || status=$?
  cleanup
  exit "$status"
fi

app=$(readlink -f "$1")
out=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

for tool in Xvfb dbus-run-session xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "user path: $tool is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "user path: at-spi2-core is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "user path: python3-pyatspi is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
[ -x "$app" ] || { echo "user path: no program at $1" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quibbet-user-path.XXXXXX")
xvfb_pid=
finish() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# A display number nobody uses: Xvfb picks it and writes it to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 \
  3>"$work/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
if ! read -r -t 20 display <"$work/display" || [ -z "$display" ]; then
  echo "user path: Xvfb did not start (see $out/xvfb.log)" >&2
  exit 1
fi

export DISPLAY=":$display"
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_STATE_HOME="$HOME/.local/state"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$HOME/Desktop"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# No bytecode caches in the source tree.
export PYTHONDONTWRITEBYTECODE=1
export QT_QPA_PLATFORM=xcb
export QT_ACCESSIBILITY=1
# English, whatever the desktop speaks: the steps find controls by their
# English names, and the German step sets its own language.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Leaks are the unit tests' business; here a leak report at exit would only
# turn a clean quit into a failure.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# The desktop's own services stay off the path's session bus: a desktop
# portal installed on the machine would otherwise be started by the editor's
# first question and hold the names the path's stand-ins take. Only the
# accessibility bus can be started on it.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
mkdir -p "$work/bus-services"
cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/bus-services/"
sed "s|</busconfig>|  <servicedir>$work/bus-services</servicedir>\n</busconfig>|" \
  "$here/../desktop/private_session_bus.conf" >"$work/session-bus.conf"

status=0
dbus-run-session --config-file="$work/session-bus.conf" -- "$python" "$here/${QUIBBET_E2E_SCRIPT:-user_path.py}" --app "$app" --out "$out" --work "$work" \
  || status=$?
exit "$status"
