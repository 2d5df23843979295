# Sourced by the shell-driven end-to-end scripts after `e2e_name` is set (the
# prefix of their messages): a work folder, the processes in `pids` killed
# at the end, a home and runtime folder of their own with the consent
# question and the tray notice already answered, and a small picture at
# "$work/shot.png" to open.

work=$(mktemp -d "${TMPDIR:-/tmp}/quibbet-e2e.XXXXXX")
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A terminated editor still writes its recovery copy into the home folder
  # on its way out; the folder goes once everything in it has ended.
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "$e2e_name: $*" >&2
  exit 1
}

wait_until() { # SECONDS COMMAND...: polls COMMAND until it succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# How many copies of PROGRAM run in this session (other tests may run the
# same program at the same time, each with a runtime folder of its own).
running_here() { # PROGRAM
  local pid count=0
  for pid in $(pgrep -f "^$1( |\$)"); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
      count=$((count + 1))
    fi
  done
  echo "$count"
}

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$XDG_CONFIG_HOME/Quibbet" "$XDG_STATE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# No consent sheet and no tray notice in the way of the keys.
printf '[General]\nanalyticsConsent.v1=false\nnoTrayNoticeShown.v1=true\n' \
  >"$XDG_CONFIG_HOME/Quibbet/Quibbet.conf"

python3 - "$work/shot.png" <<'PY'
import sys, zlib, struct
w, h = 120, 80
raw = b"".join(b"\0" + bytes((30, 120, 200)) * w for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
