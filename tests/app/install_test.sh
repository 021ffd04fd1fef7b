#!/usr/bin/env bash
# Installs the build into a scratch prefix: the reader program comes with a desktop entry
# that passes it the file and names the image types it opens, and with its SVG icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/LumaglyphRead"
entry="$prefix/share/applications/lumaglyphread.desktop"
grep -qx 'Exec=LumaglyphRead %f' "$entry"
grep -qx 'Icon=lumaglyphread' "$entry"
for type in image/png image/tiff image/bmp image/x-pcx; do
  grep -q "^MimeType=.*$type;" "$entry" || { echo "no $type in $entry"; exit 1; }
done
icon="$prefix/share/icons/hicolor/scalable/apps/lumaglyphread.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$icon"
echo "installed: program, desktop entry, icon"
