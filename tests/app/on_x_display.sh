#!/usr/bin/env bash
# Runs a Qt test of the reader program on an X display of its own (Xvfb, 1280 x 800) at the
# scale factor given: on_x_display.sh SCALE PROGRAM [ARGS...]
set -euo pipefail
scale=$1
shift
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number to descriptor 3.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" XDG_RUNTIME_DIR="$work"
unset QT_QPA_PLATFORMTHEME
"$@"
