#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a C program against its libdotweave
# (with find_package(Dotweave) and with pkg-config): it writes a 300,000-byte document to a
# PDF of sheets and reads it back from the pages poppler renders, byte for byte; the
# installed dotweave decodes the same PDF, and the program reads what dotweave encode wrote.
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
libdir=$(dirname "$(find "$prefix" -name "libdotweave.so" | head -1)")
consumer=$prefix/consumer/document_consumer
run() { LD_LIBRARY_PATH="$libdir" "$@"; }

# linked against libdotweave and nothing of the project beside it
needed=$(readelf -d "$consumer" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p' | grep -v '^libc\.so' | tr '\n' ' ')
case "$needed" in
  "libdotweave.so."*" ") test "$(echo $needed | wc -w)" = 1 ;;
  *) echo "the program needs: $needed"; exit 1 ;;
esac
# the library's version is the command's
test "$(run "$consumer" version)" = "$(run "$prefix/bin/dotweave" --version | cut -d' ' -f2)"
# (the libraries libdotweave needs lie in the scratch prefix, not where the linker looks)
PKG_CONFIG_PATH="$libdir/pkgconfig" cc "$source/document_consumer.c" -o "$prefix/pc-consumer" -Wl,-rpath-link,"$libdir" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs dotweave)
test "$(run "$prefix/pc-consumer" version)" = "$(run "$consumer" version)"

cd "$prefix"
head -c 300000 /dev/urandom > doc.bin
run "$consumer" write doc.bin doc.bin sheets.pdf
pdftoppm -r 600 -gray -png sheets.pdf page
test "$(run "$consumer" read restored.bin page-*.png)" = doc.bin
cmp doc.bin restored.bin
mkdir out
run "$prefix/bin/dotweave" decode -q sheets.pdf -o out
cmp doc.bin out/doc.bin

run "$prefix/bin/dotweave" encode -q doc.bin -o encoded.pdf
pdftoppm -r 600 -gray -png encoded.pdf encoded
run "$consumer" read restored-encoded.bin encoded-*.png >/dev/null
cmp doc.bin restored-encoded.bin
