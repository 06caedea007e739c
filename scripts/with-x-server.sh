#!/usr/bin/env bash
# Runs a program on an X server of its own with a window manager, as on a user's desk: Xvfb on
# a free display, openbox on it, the program with Qt's X11 platform; both end with the program.
# Exits 77 (the test is skipped) when one of them is missing; scripts/deps.sh installs them.
set -uo pipefail
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)" >&2; exit 77; }
done
dir=$(mktemp -d /tmp/zuvo-x.XXXXXX)
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$dir/display")"

# The window manager is ready once it names itself on the root window.
openbox --sm-disable >"$dir/wm.log" 2>&1 &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "openbox did not start:" >&2; cat "$dir/wm.log" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
