#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a consumer against it twice: with
# find_package(Dotweave 0.1) and with pkg-config. A version the package does not meet is
# refused, and the licence, the man page and the command's modules are installed beside it.
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DDOTWEAVE_WANTED=0.1 >/dev/null
cmake --build "$prefix/consumer" >/dev/null
libdir=$(dirname "$(find "$prefix" -name "libdwwr32n.so" | head -1)")
LD_LIBRARY_PATH="$libdir" "$prefix/consumer/consumer"
for unmet in 0.2 1.0; do
  if cmake -S "$source" -B "$prefix/consumer-$unmet" -DCMAKE_PREFIX_PATH="$prefix" -DDOTWEAVE_WANTED=$unmet >/dev/null 2>&1; then
    echo "find_package(Dotweave $unmet) accepted the package of version 0.1"
    exit 1
  fi
done
PKG_CONFIG_PATH="$libdir/pkgconfig" cc "$source/consumer.c" -o "$prefix/pc-consumer" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs dwwr32n)
LD_LIBRARY_PATH="$libdir" "$prefix/pc-consumer"
# The installed command takes its modules from lib/dotweave beside its own folder: a BMP
# is written and read through dotweave-magick.so.
for module in magick pdf cups; do
  test -f "$libdir/dotweave/dotweave-$module.so"
done
printf 'installed\n' > "$prefix/doc.txt"
mkdir "$prefix/out"
LD_LIBRARY_PATH="$libdir" "$prefix/bin/dotweave" encode "$prefix/doc.txt" -o "$prefix/symbol.bmp"
LD_LIBRARY_PATH="$libdir" "$prefix/bin/dotweave" decode "$prefix/symbol.bmp" -o "$prefix/out"
cmp "$prefix/doc.txt" "$prefix/out/doc.txt"
grep -q "MIT License" "$prefix/share/doc/dotweave/LICENSE"
grep -q '^\.SH EXAMPLES' "$prefix/share/man/man1/dotweave.1"
