#!/usr/bin/env bash
# Builds the libraries and the dotweave command with every optional part left out
# (DOTWEAVE_APP, DOTWEAVE_PRINT, DOTWEAVE_MAGICK, DOTWEAVE_PDF all OFF) in build-core/, and
# runs the tests that remain. The build cannot see the optional packages: pkg-config is
# pointed at a folder holding only the core packages' .pc files (and those they require),
# and CMake's searches for Qt 6 and CUPS are disabled. Prints the Debian packages the core
# build took its .pc files, libfec and GoogleTest from.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

core_modules=(libsodium spng libtiff-4 libjpeg libdeflate cairo fontconfig zlib)
pcdir=$(mktemp -d)
trap 'rm -rf "$pcdir"' EXIT
# the modules and everything they require, each linked once into the folder
pending=("${core_modules[@]}")
while [ ${#pending[@]} -gt 0 ]; do
  module=${pending[0]}
  pending=("${pending[@]:1}")
  [ -e "$pcdir/$module.pc" ] && continue
  ln -s "$(pkg-config --variable=pcfiledir "$module")/$module.pc" "$pcdir/$module.pc"
  while read -r required _; do
    [ -n "$required" ] && pending+=("$required")
  done < <(pkg-config --print-requires --print-requires-private "$module")
done

PKG_CONFIG_LIBDIR=$pcdir PKG_CONFIG_PATH="" cmake -S . -B build-core -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDOTWEAVE_APP=OFF -DDOTWEAVE_PRINT=OFF -DDOTWEAVE_MAGICK=OFF -DDOTWEAVE_PDF=OFF -DDOTWEAVE_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_Cups=ON >/dev/null
cmake --build build-core -j "$jobs"
ctest --test-dir build-core --output-on-failure -j "$jobs"

# The Debian packages that own what the core build used: the core modules' .pc files, libfec,
# nlohmann-json, GoogleTest and GoogleMock (what these require comes with them).
cache() { sed -n "s/^$1:[A-Z]*=//p" build-core/CMakeCache.txt; }
used=("$(cache FEC_LIBRARY)" "$(cache FEC_INCLUDE_DIR)/fec.h" "$(cache GTest_DIR)/GTestConfig.cmake")
used+=("$(cache nlohmann_json_DIR)/nlohmann_jsonConfig.cmake")
used+=("$(readlink -f "$(cache GTest_DIR)/../../libgmock.a")")
for module in "${core_modules[@]}"; do used+=("$(readlink -f "$pcdir/$module.pc")"); done
echo "core packages: $(dpkg -S "${used[@]}" | sed 's/:.*//; s/, /\n/g' | sort -u | tr '\n' ' ')"
