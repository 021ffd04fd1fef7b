#!/usr/bin/env bash
# The reader program on an X display of its own (Xvfb, 1280 x 800), driven by the keyboard
# as a person would: Alt+F, O opens the Open dialog, the path of an encrypted symbol made
# by `dotweave encode` is typed in, Enter reads it and the password is typed into its box;
# Ctrl+S saves it into a folder (the bytes, mode 0600); Ctrl+N makes a paper backup of a
# file as a PDF, which `dotweave decode` reads back; Ctrl+Q quits and leaves no working
# copy behind. Pictures of the screen go into the artifacts folder.
# keyboard_read_test.sh PROGRAM DOTWEAVE ARTIFACTS
set -euo pipefail
program=$1 dotweave=$2 artifacts=$3
work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/saved" "$work/decoded" "$artifacts"

printf 'A letter to be read back from paper.\nIts second line.\n' > "$work/letter.txt"
printf 'paper\n' > "$work/password"
"$dotweave" encode "$work/letter.txt" -o "$work/letter.png" --password-file "$work/password" 2>/dev/null
printf 'A file kept on paper by the program.\n%.0s' {1..40} > "$work/kept.txt"

# Xvfb picks a free display and writes its number to descriptor 3.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3
export DISPLAY=":$display" HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

"$program" >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumaglyph Reader$' | head -1)

# There is no window manager to give the focus, so it is given to each window in turn. A
# window found before it is mapped can be gone when the focus is asked for (BadWindow):
# then it is looked up again; on a busy machine a key may come before its menu: then again.
focus_main() {
  xdotool windowfocus --sync "$window" 2>/dev/null && return 0
  sleep 0.5
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumaglyph Reader$' | tail -1)
  xdotool windowfocus --sync "$window"
}
# Presses the keys in the main window until a window titled TITLE... shows; its id.
open_dialog() {
  local title=$1
  shift
  for _ in 1 2 3; do
    focus_main || continue
    for key in "$@"; do
      xdotool key --delay 100 "$key"
      sleep 0.4
    done
    timeout 10 xdotool search --sync --onlyvisible --name "^$title" | head -1 && return 0
    xdotool key Escape
  done
  echo "the window \"$title\" did not open" >&2
  return 1
}
# Types the text into the dialog's focused field in place of what it holds, then Enter.
answer() {
  xdotool windowfocus --sync "$1" key --delay 50 ctrl+a type --delay 10 "$2"
  xdotool key Return
}
wait_for() {
  for _ in $(seq 1 150); do
    eval "$1" && return 0
    sleep 0.2
  done
  echo "waited in vain for: $1" >&2
  return 1
}
shot() { gm import -window root "$artifacts/keyboard-$1.png"; }

sleep 0.5
shot empty-window
dialog=$(open_dialog "Open a Scan" alt+f o)
answer "$dialog" "$work/letter.png"
prompt=$(timeout 30 xdotool search --sync --onlyvisible --name '^Enter Password' | head -1)
answer "$prompt" paper
working() { find "$work/data" -name letter.txt -path '*~lgtmrd/read-*' | head -1; }
wait_for '[ -n "$(working)" ] && [ -s "$(working)" ]'
cmp "$work/letter.txt" "$(working)"
[ "$(stat -c %a "$work/data/Vantorq/Dot Weave/~lgtmrd")" = 700 ]
shot after-a-read

dialog=$(open_dialog "Save the Document" ctrl+s)
answer "$dialog" "$work/saved/letter.txt"
wait_for '[ -s "$work/saved/letter.txt" ]'
cmp "$work/letter.txt" "$work/saved/letter.txt"
[ "$(stat -c %a "$work/saved/letter.txt")" = 600 ] || { echo "saved with mode $(stat -c %a "$work/saved/letter.txt")"; exit 1; }

backup=$(open_dialog "New Paper Backup" ctrl+n)
chooser=""
for _ in 1 2 3; do
  xdotool windowfocus --sync "$backup" key --delay 100 alt+c
  chooser=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose a File to Back Up' | head -1) && break
done
answer "$chooser" "$work/kept.txt"
sleep 1
shot backup-dialog
pdf=""
for _ in 1 2 3; do
  xdotool windowfocus --sync "$backup" key --delay 100 alt+s
  pdf=$(timeout 10 xdotool search --sync --onlyvisible --name '^Save the Backup as PDF' | head -1) && break
done
answer "$pdf" "$work/saved/kept.pdf"
wait_for '[ -s "$work/saved/kept.pdf" ]'
"$dotweave" decode "$work/saved/kept.pdf" -o "$work/decoded" >/dev/null
cmp "$work/kept.txt" "$work/decoded/kept.txt"
xdotool windowfocus --sync "$backup" key Escape

for _ in 1 2 3; do
  focus_main || continue
  xdotool key --delay 100 ctrl+q
  for _ in $(seq 1 25); do
    kill -0 "$app" 2>/dev/null || break 2
    sleep 0.2
  done
done
if kill -0 "$app" 2>/dev/null; then echo "the window did not close"; exit 1; fi
app=""
[ -z "$(working)" ] || { echo "a working copy was left: $(working)"; exit 1; }
echo "read, saved (0600) and backed up by the keyboard: $work/saved"
