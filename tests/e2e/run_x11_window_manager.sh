#!/usr/bin/env bash
# Quibbet on X11 under a window manager. Its first frame (title bar
# included) is the default 900 x 1000 inside the screen. With another program
# focused, `quibbet` launched from a menu (with the launcher's startup id)
# hands over, ends with 0 and leaves one Quibbet whose window is the active
# one; the launcher is told that the launch is over. A frame the person moved
# and resized is where the next launch opens.
#
#   run_x11_window_manager.sh QUIBBET_BINARY OUTPUT_FOLDER
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 QUIBBET_BINARY OUTPUT_FOLDER" >&2
  exit 2
fi
app=$(readlink -f "$1")
out=$(readlink -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox xdotool xmessage xev xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "x11 window manager: $tool is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done
[ -x "$app" ] || { echo "x11 window manager: no program at $1" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
e2e_name="x11 window manager"
. "$here/e2e_session.sh"

# A display of our own (the number the server picks), with a window manager.
Xvfb -displayfd 5 -nolisten tcp -screen 0 1600x1000x24 5>"$work/display" 2>"$out/xvfb.log" &
pids+=($!)
wait_until 20 test -s "$work/display" || fail "Xvfb did not start (see $out/xvfb.log)"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$out/openbox.log" 2>&1 &
pids+=($!)
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 20 managed || fail "openbox did not start (see $out/openbox.log)"

export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
"$app" "$work/shot.png" >"$out/quibbet.log" 2>&1 &
quibbet=$!
pids+=("$quibbet")
window=
found() { window=$(xdotool search --onlyvisible --name '^shot\.png.* Quibbet$' 2>/dev/null | tail -n 1); [ -n "$window" ]; }
wait_until 60 found || fail "no Quibbet window appeared (see $out/quibbet.log)"

# The frame, title bar included: "X Y WIDTH HEIGHT" of the window's frame.
frame() {
  local info x y width height left right top bottom
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
near() { # A B: within two pixels
  [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 2 ]
}
sleep 1
read -r fx fy fw fh <<<"$(frame)"
echo "x11 window manager: first frame ${fw}x${fh} at ${fx},${fy}"
near "$fw" 900 && near "$fh" 1000 || fail "the first frame is ${fw}x${fh}, not 900x1000"
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1600 ] && [ $((fy + fh)) -le 1000 ] ||
  fail "the first frame ${fw}x${fh} at ${fx},${fy} leaves the screen"

# Another program takes the focus with a click.
xmessage -name other "another program" &
pids+=($!)
other=
shown() { other=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | tail -n 1); [ -n "$other" ]; }
wait_until 20 shown || fail "xmessage did not appear"
xdotool mousemove --window "$other" 10 10 click 1
focused_other() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
wait_until 10 focused_other || fail "the other program did not get the focus"

# What the root window hears: the launcher's startup notification.
xev -root -event property >"$out/root-events.log" 2>&1 &
pids+=($!)
sleep 0.5
status=0
DESKTOP_STARTUP_ID="quibbet-e2e-launch_TIME0" "$app" >"$out/second-launch.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a second launch ended with status $status (see $out/second-launch.log)"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
wait_until 10 active || fail "the Quibbet window is not the active one after the second launch"
[ "$(running_here "$app")" -eq 1 ] || fail "more than one Quibbet runs after the second launch"
told() { grep -q '_NET_STARTUP_INFO_BEGIN' "$out/root-events.log"; }
wait_until 10 told || fail "the launcher was not told that the launch is over"
echo "x11 window manager: the second launch handed over and ended; the Quibbet window is active"

# Moved and resized by the person, quit, started again: the same frame.
xdotool windowsize --sync "$window" 1000 700
xdotool windowmove --sync "$window" 250 60
sleep 0.5
moved=$(frame)
xdotool windowactivate --sync "$window" key ctrl+q
ended() { ! kill -0 "$quibbet" 2>/dev/null; }
wait_until 15 ended || fail "Ctrl+Q did not end Quibbet"
"$app" "$work/shot.png" >"$out/quibbet-again.log" 2>&1 &
quibbet=$!
pids+=("$quibbet")
wait_until 60 found || fail "no Quibbet window appeared the second time (see $out/quibbet-again.log)"
sleep 1
read -r mx my mw mh <<<"$moved"
read -r ax ay aw ah <<<"$(frame)"
near "$ax" "$mx" && near "$ay" "$my" && near "$aw" "$mw" && near "$ah" "$mh" ||
  fail "the frame left at $moved came back at $ax $ay $aw $ah"
echo "x11 window manager: the frame left at $moved is where the next launch opened"
