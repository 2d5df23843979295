#!/usr/bin/env bash
# Quibbet on a headless sway. A second launch with the launcher's activation
# token hands over and ends, and the running one asks the compositor to
# activate its window with that token. A launch without one (as from a
# terminal) makes a token itself, and with it the window comes forward from
# another workspace. Then the clipboard-survival step: a
# copy made with Ctrl+C, the window quit with Ctrl+Q, and then wl-paste still
# reads the PNG until wl-copy takes the clipboard, when the process ends.
# Last, with a panel's tray on a session bus: a start at login shows no
# window and keeps its question about an earlier run's unsaved work, and a
# click on the tray icon brings the window and the question, and later the
# window forward from another workspace.
#
#   run_wayland_clipboard.sh QUIBBET_BINARY OUTPUT_FOLDER
#
# sway refuses to run as root: as root the script runs itself again as an
# unprivileged user of its own, made on first use.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 QUIBBET_BINARY OUTPUT_FOLDER" >&2
  exit 2
fi
app=$(readlink -f "$1")
out=$(readlink -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
user=quibbet-wayland

for tool in sway wl-copy wl-paste wtype dbus-daemon gdbus; do
  command -v "$tool" >/dev/null || { echo "wayland clipboard: $tool is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done
[ -x "$app" ] || { echo "wayland clipboard: no program at $1" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin "$user"
  fi
  rm -rf "$out"
  mkdir -p "$out"
  chown "$user" "$out"
  exec runuser -u "$user" -- env -i PATH="$PATH" "$here/run_wayland_clipboard.sh" "$app" "$out"
fi

mkdir -p "$out"
e2e_name="wayland clipboard"
. "$here/e2e_session.sh"

# A compositor without screens or input devices of the machine.
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
# An activated window takes the focus, wherever its workspace is.
printf 'output HEADLESS-1 resolution 1600x1000\nfocus_on_window_activation focus\n' >"$work/sway.conf"
sway --config "$work/sway.conf" >"$out/sway.log" 2>&1 &
pids+=($!)
wait_until 20 test -S "$XDG_RUNTIME_DIR/wayland-1" || fail "sway did not start (see $out/sway.log)"
export WAYLAND_DISPLAY=wayland-1
sway_socket() { compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null; }
wait_until 20 sway_socket || fail "sway opened no IPC socket (see $out/sway.log)"
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
export SWAYSOCK

"$app" --version >/dev/null

export QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# The protocol log shows what the running one asks of the compositor.
WAYLAND_DEBUG=client "$app" "$work/shot.png" >"$out/quibbet.log" 2>&1 &
quibbet=$!
pids+=("$quibbet")
alive() { kill -0 "$quibbet" 2>/dev/null; }
# The window is titled after the opened image ("shot.png — Quibbet"; a
# pasted one's name from the paste step on).
title='shot\.png'
mapped() { swaymsg -t get_tree 2>/dev/null | grep -Eq "\"name\": \"$title[^\"]* Quibbet\""; }
wait_until 60 mapped || fail "no Quibbet window appeared (see $out/quibbet.log)"
sleep 2

token=quibbet-e2e-activation-token
status=0
XDG_ACTIVATION_TOKEN=$token "$app" >"$out/second-launch.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a second launch ended with status $status (see $out/second-launch.log)"
activated() { grep -Eq "xdg_activation_v1@[0-9]+\.activate\(\"$token\", wl_surface@[0-9]+\)" "$out/quibbet.log"; }
wait_until 10 activated || fail "the running Quibbet made no activation request with the launcher's token"
[ "$(running_here "$app")" -eq 1 ] || fail "more than one Quibbet runs after the second launch"
echo "wayland: a second launch handed over, and the window was activated with its token"

# FIELD (name, app_id) of the focused window; nothing when a workspace has the
# focus.
focused() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        return node.get(sys.argv[1]) or ""
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = walk(child)
        if found is not None:
            return found
print(walk(json.load(sys.stdin)) or "")' "$1"
}
quibbet_focused() { focused name | grep -Eq '^shot\.png[^"]* Quibbet$'; }
# The focused window is one of Quibbet's, whatever its title.
quibbet_app_focused() { [ "$(focused app_id)" = quibbet ]; }
quibbet_window_up() { swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "quibbet"'; }
# The person went to an empty workspace and types `quibbet` there.
swaymsg workspace 2 >/dev/null
wait_until 10 eval '! quibbet_focused' || fail "switching to workspace 2 left Quibbet focused"
status=0
env -u XDG_ACTIVATION_TOKEN WAYLAND_DEBUG=client "$app" >"$out/third-launch.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a launch without a token ended with status $status (see $out/third-launch.log)"
made=$(sed -nE 's/.*xdg_activation_token_v1@[0-9]+\.done\("([^"]+)"\).*/\1/p' "$out/third-launch.log" | head -n 1)
[ -n "$made" ] || fail "a launch without a token got none from the compositor (see $out/third-launch.log)"
activated_with_made() { grep -Fq "activate(\"$made\", wl_surface@" "${log:-$out/quibbet.log}"; }
wait_until 10 activated_with_made || fail "the running Quibbet made no activation request with the token the launch made"
wait_until 10 quibbet_focused || fail "the window did not come forward with the launch's token (focused: $(focused name))"
[ "$(running_here "$app")" -eq 1 ] || fail "more than one Quibbet runs after the launch without a token"
echo "wayland: a launch without a token made one, and the window came forward from another workspace"

offers_png() { wl-paste --list-types 2>/dev/null | grep -qx 'image/png'; }
# Each wtype is a new virtual keyboard. A key already down when the window's
# keyboard enters reaches it only as a release, so wtype waits 400 ms after
# making its keyboard before pressing; a key is still sent again until it acts.
press_until() { # KEY SECONDS CHECK...
  local key=$1 deadline=$((SECONDS + $2))
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    wtype -s 400 -M ctrl "$key" -m ctrl
    sleep 1.5
  done
}
# A picture another program copied, large enough to come in many writes:
# Ctrl+V opens it, read from the pipe on the open's worker. The protocol log
# shows that the data was asked for through the data device Quibbet makes
# for this (the second one it makes; Qt's own is the first).
python3 - "$work/copied-elsewhere.png" <<'PY'
import os, struct, sys, zlib
w, h = 1200, 900
raw = b"".join(b"\0" + os.urandom(3 * w) for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
wl-copy --type image/png <"$work/copied-elsewhere.png"
pasted() { quibbet_app_focused && [ "$(focused name | sed 's/ [^ ]* Quibbet$//')" = "Pasted Image.png" ]; }
press_until v 30 pasted || fail "Ctrl+V did not open the picture wl-copy copied (focused: $(focused name))"
title='Pasted Image\.png'
python3 - "$out/quibbet.log" <<'PY' || fail "the paste was not read through Quibbet's own data device (see $out/quibbet.log)"
import re, sys
devices, offers, ours = [], {}, []
for line in open(sys.argv[1], errors="replace"):
    if m := re.search(r"get_data_device\(new id wl_data_device@(\d+)", line):
        devices.append(m.group(1))
    elif m := re.search(r"wl_data_device@(\d+)\.data_offer\(new id wl_data_offer@(\d+)\)", line):
        offers[m.group(2)] = m.group(1)
    elif m := re.search(r"wl_data_offer@(\d+)\.receive\(\"image/png\"", line):
        ours.append(len(devices) >= 2 and offers.get(m.group(1)) == devices[-1])
sys.exit(0 if ours and all(ours) else 1)
PY
echo "wayland clipboard: a picture wl-copy copied opened with Ctrl+V, read through Quibbet's own data device"
# The copy step below waits for our PNG on the clipboard.
printf 'not a picture' | wl-copy

press_until c 30 offers_png || fail "Ctrl+C put no image/png on the clipboard"
wl-paste --no-newline --type image/png >"$out/copied.png"
echo "wayland clipboard: copied $(stat -c %s "$out/copied.png") bytes of PNG"

gone() { ! mapped; }
press_until q 30 gone || fail "Ctrl+Q left the window up"
sleep 1
alive || fail "the process ended at the quit and took the copy with it"
wl-paste --no-newline --type image/png >"$out/after-quit.png"
cmp -s "$out/copied.png" "$out/after-quit.png" || fail "after the quit the clipboard holds something else"
echo "wayland clipboard: after the quit, with no window, wl-paste reads the same PNG"

printf 'something else' | wl-copy
ended() { ! alive; }
wait_until 15 ended || fail "the process stayed after wl-copy took the clipboard"
status=0
wait "$quibbet" || status=$?
[ "$status" -eq 0 ] || fail "the process ended with status $status"
echo "wayland clipboard: the process ended with 0 once wl-copy took the clipboard"

# A panel's tray: the watcher on a session bus of the test's own. This panel
# hands no token with a click, so Quibbet asks the compositor for one.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$out/dbus.log" 2>&1 &
pids+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start (see $out/dbus.log)"
# Debian's own Python, which has the GObject bindings.
/usr/bin/python3 "$here/fake_status_notifier_watcher.py" "$work/tray-items" >"$out/watcher.log" 2>&1 &
pids+=($!)
wait_until 10 grep -q ready "$out/watcher.log" || fail "the tray watcher did not start (see $out/watcher.log)"
# Unsaved work an earlier Quibbet left behind.
orphan="$XDG_STATE_HOME/quibbet/recovery/$(python3 -c 'import uuid; print(uuid.uuid4())')"
mkdir -p "$orphan"
printf '{}' >"$orphan/document.json"
swaymsg workspace 1 >/dev/null
WAYLAND_DEBUG=client "$app" --hidden >"$out/tray.log" 2>&1 &
quibbet=$!
pids+=("$quibbet")
wait_until 30 test -s "$work/tray-items" || fail "a start at login showed no tray icon (see $out/tray.log)"
sleep 2
! quibbet_window_up || fail "a start at login with a tray showed a window (its own, or the question about unsaved work)"
read -r item_service item_path <"$work/tray-items"
click_tray() {
  gdbus call --session --dest "$item_service" --object-path "$item_path" \
    --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
}
click_tray
wait_until 20 quibbet_window_up || fail "a click on the tray icon brought no window"
wait_until 10 quibbet_app_focused || fail "the window a tray click brought has no focus"
quibbet_windows() { swaymsg -t get_tree | grep -c '"app_id": "quibbet"' || true; }
wait_until 10 eval '[ "$(quibbet_windows)" -eq 2 ]' || fail "the window a tray click brought did not ask about the unsaved work"
echo "wayland tray: a start at login showed only the tray icon; a click on it brought the window and the question about unsaved work"

swaymsg workspace 2 >/dev/null
wait_until 10 eval '! quibbet_app_focused' || fail "switching to workspace 2 left Quibbet focused"
tokens_before=$(grep -c 'xdg_activation_token_v1@[0-9]*\.done(' "$out/tray.log" || true)
click_tray
# The token the click made, then the activation with it.
tray_token() {
  grep -oE 'xdg_activation_token_v1@[0-9]+\.done\("[^"]+"\)' "$out/tray.log" |
    sed -n "$((tokens_before + 1))s/.*(\"\(.*\)\")/\1/p"
}
wait_until 10 eval '[ -n "$(tray_token)" ]' || fail "a tray click asked the compositor for no token (see $out/tray.log)"
made=$(tray_token)
log=$out/tray.log
wait_until 10 activated_with_made || fail "a tray click made no activation request with its token"
wait_until 10 quibbet_app_focused || fail "a tray click did not bring the window forward from another workspace"
echo "wayland tray: a click on the tray icon brought the window forward from another workspace"

# A panel that hands its token for the click (ProvideXdgActivationToken, just
# before Activate): that token is the one used, none is made.
made=quibbet-e2e-panel-token
gdbus call --session --dest "$item_service" --object-path "$item_path" \
  --method org.kde.StatusNotifierItem.ProvideXdgActivationToken "$made" >/dev/null
tokens_before=$(grep -c 'xdg_activation_token_v1@[0-9]*\.done(' "$out/tray.log" || true)
click_tray
wait_until 10 activated_with_made || fail "a tray click made no activation request with the panel's token"
[ -z "$(tray_token)" ] || fail "a tray click with the panel's token asked the compositor for another"
echo "wayland tray: a click with the panel's token activated the window with it"
