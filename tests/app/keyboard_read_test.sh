#!/usr/bin/env bash
# The reader program on an X display of its own (Xvfb), driven by the keyboard as a
# person would: Alt+F, O opens the Open & Read dialog, the path of a symbol made by
# `dotweave encode` is typed in, Enter reads it, and the document must then lie in the
# working directory byte for byte; Alt+F, C closes the window.
set -euo pipefail
program=$1 dotweave=$2
work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf 'A letter to be read back from paper.\nIts second line.\n' > "$work/letter.txt"
"$dotweave" encode "$work/letter.txt" -o "$work/letter.png" 2>/dev/null

# Xvfb picks a free display and writes its number to descriptor 3.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3
export DISPLAY=":$display" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

"$program" >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumaglyph Reader$' | head -1)
# There is no window manager to give the focus, so it is given to each window in turn.
# On a busy machine the menu may not be up yet when "o" arrives: then try again.
dialog=""
# A window found before it is mapped can be gone when the focus is asked for (BadWindow):
# then it is looked up again.
for _ in 1 2 3; do
  if ! xdotool windowfocus --sync "$window" key --delay 100 alt+f; then
    sleep 0.5
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumaglyph Reader$' | tail -1)
    continue
  fi
  sleep 0.5
  xdotool key --delay 100 o
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open File$' | head -1) && break
  xdotool key Escape
done
[ -n "$dialog" ] || { echo "the Open & Read dialog did not open"; exit 1; }
xdotool windowfocus --sync "$dialog" type --delay 10 "$work/letter.png"
xdotool key Return

extracted="$work/data/Vantorq/Dot Weave/~lgtmrd/letter.txt"
for _ in $(seq 1 100); do
  [ -s "$extracted" ] && break
  sleep 0.2
done
cmp "$work/letter.txt" "$extracted"
[ "$(stat -c %a "$work/data/Vantorq/Dot Weave/~lgtmrd")" = 700 ]

for _ in 1 2 3; do
  xdotool windowfocus --sync "$window" key --delay 100 alt+f || { sleep 0.5; continue; }
  sleep 0.5
  xdotool key --delay 100 c
  for _ in $(seq 1 25); do
    kill -0 "$app" 2>/dev/null || break 2
    sleep 0.2
  done
  xdotool key Escape
done
if kill -0 "$app" 2>/dev/null; then echo "the window did not close"; exit 1; fi
app=""
echo "read through the Open & Read dialog: $extracted"
