#!/usr/bin/env bash
# Installs the build into a scratch prefix: the reader program comes with a desktop entry
# that passes it the file and names the image and PDF types it opens, and with its SVG icon;
# --help and --version answer without a display.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/LumaglyphRead"
entry="$prefix/share/applications/lumaglyphread.desktop"
grep -qx 'Exec=LumaglyphRead %f' "$entry"
grep -qx 'Icon=lumaglyphread' "$entry"
for type in image/png image/tiff image/bmp image/x-pcx application/pdf; do
  grep -q "^MimeType=.*$type;" "$entry" || { echo "no $type in $entry"; exit 1; }
done
icon="$prefix/share/icons/hicolor/scalable/apps/lumaglyphread.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$icon"
libdir=$(dirname "$(find "$prefix" -name "libdotweave.so" | head -1)")
export LD_LIBRARY_PATH=$libdir
help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/LumaglyphRead" --help)
grep -q '^usage: LumaglyphRead \[FILE\]' <<<"$help"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/LumaglyphRead" --version)
[ "$version" = "LumaglyphRead $("$prefix/bin/dotweave" -V | sed 's/^dotweave //')" ] || { echo "version: $version"; exit 1; }
echo "installed: program, desktop entry, icon"
