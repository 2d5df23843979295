#!/usr/bin/env bash
# Builds the Debian package from this build's tree, checks its control fields
# and file list, has lintian and the desktop validators look at it, then
# unpacks it into a temporary root and starts the unpacked program: with
# --version, and on an image under X, where the image has to reach the screen.
#
# Usage: debian_package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail

# The launch needs an X server; without one the whole test runs under Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

cpack=$1
build=$2
version=$3
work=$(mktemp -d)
launched=
cleanup() {
  [ -z "$launched" ] || kill "$launched" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_eq() { # what expected actual
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# cpack installs the build into a staging folder under /usr and packs that:
# the same as `cmake --build <build> --target package`, without going through
# the build tool a second time.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAILED: cpack could not make the package" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/out/quibbet_${version}_${arch}.deb"
[ -f "$deb" ] || { ls -l "$work/out" >&2; echo "FAILED: no $(basename "$deb")" >&2; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package quibbet "$(field Package)"
expect_eq Version "$version" "$(field Version)"
expect_eq Architecture "$arch" "$(field Architecture)"
expect_eq Section graphics "$(field Section)"
expect_eq Priority optional "$(field Priority)"
expect_eq Recommends "qt6-wayland, qt6-image-formats-plugins, qt6-translations-l10n" "$(field Recommends)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
expect_eq "Description synopsis" "image annotation editor" "$(field Description | head -n 1)"
[ "$(field Description | wc -l)" -gt 1 ] || fail "Description has no extended text"
# Computed by dpkg-shlibdeps from what the binary links, never a hand-kept list.
depends=$(field Depends)
depended=$(sed -e 's/ ([^)]*)//g' -e 's/, /\n/g' <<<"$depends")
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-base-abi; do
  grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
# Built on Qt's platform interface: exactly the Qt release it was built with.
grep -qE "qt6-base-abi \(= [0-9]+\.[0-9]+\.[0-9]+\)" <<<"$depends" ||
  fail "Depends does not name the Qt release: $depends"

# The file list: exactly these files, all under /usr.
expected=$(
  cat <<LIST
./usr/bin/quibbet
./usr/lib/quibbet/libquibbet_remote_telemetry.so
./usr/share/applications/quibbet.desktop
./usr/share/doc/quibbet/changelog.gz
./usr/share/doc/quibbet/copyright
$(for size in 16 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/quibbet.png"; done)
./usr/share/icons/hicolor/scalable/apps/quibbet.svg
./usr/share/man/man1/quibbet.1.gz
./usr/share/metainfo/com.quibbet.Quibbet.metainfo.xml
LIST
)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
expect_eq "file list" "$(sort <<<"$expected")" "$(sort <<<"$listed")"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
expect_eq "owner of every entry" "root/root" "$owners"
expect_eq "mode of the program" "-rwxr-xr-x" "$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/quibbet" { print $1 }')"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian reports errors: $(cat "$work/lintian.log")"
else
  fail "lintian is not installed (scripts/install-deps.sh installs it)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/quibbet.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.quibbet.Quibbet.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || fail "appstreamcli rejects the metainfo: $(cat "$work/appstream.log")"

program="$root/usr/bin/quibbet"
# A home of its own: the launch writes settings and logs, and finds no
# running Quibbet to hand its file to.
for folder in config state data cache runtime; do
  mkdir -m 0700 "$work/$folder"
done
run_env=(env HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
  QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0)

version_line=$("${run_env[@]}" "$program" --version) || fail "quibbet --version exits with $?"
[[ "$version_line" =~ ^Quibbet\ ${version//./\\.}\ \( ]] || fail "quibbet --version says '$version_line'"
man=$(zcat "$root/usr/share/man/man1/quibbet.1.gz")
for option in help version; do
  grep -q -- "-\\\\-$option" <<<"$man" || fail "the manual page does not document --$option"
done

# An image of one colour no part of the interface uses; seeing that colour on
# the screen means the unpacked program decoded and drew the file.
colour='#3A7D44'
convert -size 480x320 "xc:$colour" "$work/picture.png"
"${run_env[@]}" "$program" "$work/picture.png" >"$work/launch.log" 2>&1 &
launched=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Quibbet$' >/dev/null; then
  fail "no Quibbet window within a minute: $(cat "$work/launch.log")"
else
  shown=0
  for _ in $(seq 1 20); do
    sleep 0.5
    kill -0 "$launched" 2>/dev/null || break
    import -window root "$work/screen.png" 2>/dev/null || continue
    count=$(convert "$work/screen.png" -fill black +opaque "$colour" -fill white -opaque "$colour" \
      -format '%[fx:int(mean*w*h)]' info:)
    if [ "$count" -gt 10000 ]; then
      shown=1
      break
    fi
  done
  kill -0 "$launched" 2>/dev/null || fail "quibbet ended on its own: $(cat "$work/launch.log")"
  [ "$shown" = 1 ] || fail "the image never showed on the screen"
fi
kill "$launched" 2>/dev/null || true
wait "$launched" 2>/dev/null || true
launched=

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "quibbet_${version}_${arch}.deb: control fields, files, lintian, validators and launch are fine"
