#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a consumer against it twice: with
# find_package(Dotweave MAJOR.MINOR) and with pkg-config. Another minor or major version is
# refused, and the licence, the man page and the modules this build has are installed beside it.
# consumer_test.sh BUILD CONSUMER_SOURCE VERSION [MODULE...]
set -euo pipefail
build=$1 source=$2 version=$3
shift 3
modules=("$@")
IFS=. read -r major minor _ <<<"$version"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DDOTWEAVE_WANTED="$major.$minor" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
libdir=$(dirname "$(find "$prefix" -name "libdwwr32n.so" | head -1)")
LD_LIBRARY_PATH="$libdir" "$prefix/consumer/consumer"
unmet_versions=("$major.$((minor + 1))" "$((major + 1)).0")
if [ "$minor" -gt 0 ]; then unmet_versions+=("$major.$((minor - 1))"); fi
for unmet in "${unmet_versions[@]}"; do
  if cmake -S "$source" -B "$prefix/consumer-$unmet" -DCMAKE_PREFIX_PATH="$prefix" -DDOTWEAVE_WANTED="$unmet" >/dev/null 2>&1; then
    echo "find_package(Dotweave $unmet) accepted the package of version $version"
    exit 1
  fi
done
PKG_CONFIG_PATH="$libdir/pkgconfig" cc "$source/consumer.c" -o "$prefix/pc-consumer" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs dwwr32n)
LD_LIBRARY_PATH="$libdir" "$prefix/pc-consumer"
# The installed command takes its modules from lib/dotweave beside its own folder: with
# GraphicsMagick built, a BMP is written and read through dotweave-magick.so.
for module in "${modules[@]}"; do
  test -f "$libdir/dotweave/dotweave-$module.so"
done
installed=$( (find "$libdir/dotweave" -name '*.so' 2>/dev/null || true) | wc -l)
test "$installed" = ${#modules[@]} || { echo "$installed modules installed, not ${#modules[@]}"; exit 1; }
if [[ " ${modules[*]} " == *" magick "* ]]; then
  printf 'installed\n' > "$prefix/doc.txt"
  mkdir "$prefix/out"
  LD_LIBRARY_PATH="$libdir" "$prefix/bin/dotweave" encode "$prefix/doc.txt" -o "$prefix/symbol.bmp"
  LD_LIBRARY_PATH="$libdir" "$prefix/bin/dotweave" decode "$prefix/symbol.bmp" -o "$prefix/out"
  cmp "$prefix/doc.txt" "$prefix/out/doc.txt"
fi
grep -q "MIT License" "$prefix/share/doc/dotweave/LICENSE"
grep -q '^\.SH EXAMPLES' "$prefix/share/man/man1/dotweave.1"
