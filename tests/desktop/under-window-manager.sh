#!/usr/bin/env bash
# under-window-manager.sh WIDTHxHEIGHT PROGRAM [ARGS...]
# Runs a test program on a virtual screen of that size with a window manager
# (openbox): frames, title bars and keyboard focus as on an operator's desktop,
# which the offscreen platform and a bare virtual screen do not have.
# Exits 77 (skipped) when the virtual screen or the window manager is missing.
set -u
size=$1; shift
for t in Xvfb openbox xprop; do
  command -v "$t" >/dev/null || { echo "skipped: $t is not installed"; exit 77; }
done
dir=$(mktemp -d)
# Xvfb picks a free display itself and tells which.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xp=$!
for _ in $(seq 1 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
n=$(head -n1 "$dir/display")
[ -n "$n" ] || { echo "the virtual screen did not start"; exit 1; }
wm=
trap 'kill $wm $xp 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
export DISPLAY=:$n
# The screen answers once it is up; the window manager once it has claimed it.
for _ in $(seq 1 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
export QT_QPA_PLATFORM=xcb
"$@"
