#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a consumer against it twice: with
# find_package(Dotweave) and with pkg-config.
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
libdir=$(dirname "$(find "$prefix" -name "libdwwr32n.so" | head -1)")
LD_LIBRARY_PATH="$libdir" "$prefix/consumer/consumer"
PKG_CONFIG_PATH="$libdir/pkgconfig" cc "$source/consumer.c" -o "$prefix/pc-consumer" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs dwwr32n)
LD_LIBRARY_PATH="$libdir" "$prefix/pc-consumer"
