#!/usr/bin/env bash
# Makes the Debian packages of the build (cpack -G DEB) in a scratch folder, checks what each
# holds and depends on, unpacks them all into a scratch root (dpkg -x) and runs the command
# and the Python module from there: the command answers its version, the module (found by
# PYTHONPATH, its libraries by its own path) writes a document onto sheets and reads it
# back, and python3 -m dotweave reads the sheets the unpacked command wrote.
# debian_packages_test.sh BUILD PYTHON PREFIX LIBDIR SITE_DIR
set -euo pipefail
build=$1 python=$2 prefix=$3 libdir=$4 site=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/debs" >/dev/null 2>&1) || { echo "cpack failed"; exit 1; }
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
# the package file of a package name (a pattern), its files and its dependencies
deb() { find "$scratch/debs" -maxdepth 1 -regextype egrep -regex ".*/$1_[^_]+_[^_]+\.deb"; }
holds() {
  local files
  files=$(dpkg-deb -c "$(deb "$1")" | awk '{print $6}')
  grep -q -- "$2" <<<"$files" || fail "$1 lacks $2"
}
depends() {
  local list
  list=$(dpkg-deb -f "$(deb "$1")" Depends)
  grep -q -- "$2" <<<"$list" || fail "$1 does not depend on $2 ($list)"
}

holds dotweave "$prefix/bin/dotweave\$"
holds dotweave "share/man/man1/dotweave.1"
holds dotweave "share/bash-completion/completions/dotweave"
holds "libdotweave[0-9.]+" "$libdir/libdotweave.so.[0-9]*\.[0-9]*\$"
holds libdotweave-dev "include/dotweave/document.h"
holds libdotweave-dev "$libdir/pkgconfig/dotweave.pc"
holds libdotweave-dev "$libdir/cmake/Dotweave/DotweaveConfig.cmake"
holds python3-dotweave "$site/dotweave/__init__.py"
holds python3-dotweave "$site/dotweave/_dotweave\..*\.so"
depends dotweave "libdotweave[0-9.]* (= "
depends python3-dotweave "libdotweave[0-9.]* (= "
depends python3-dotweave "python3-numpy"
depends "libdotweave[0-9.]+" "libsodium"
if [ -e "$build/bin/LumaglyphRead" ] || grep -q "DOTWEAVE_APP:BOOL=ON" "$build/CMakeCache.txt"; then
  holds dotweave "share/applications/lumaglyphread.desktop"
  holds dotweave "share/icons/hicolor/scalable/apps/lumaglyphread.svg"
  depends dotweave "libqt6widgets6"
fi

root=$scratch/root
for package in "$scratch"/debs/*.deb; do dpkg -x "$package" "$root"; done
export LD_LIBRARY_PATH="$root$prefix/$libdir" PYTHONPATH="$root$prefix/$site" PYTHONDONTWRITEBYTECODE=1
version=$("$root$prefix/bin/dotweave" --version)
test "$("$python" -m dotweave --version)" = "$version" || fail "the module's version is not the command's ($version)"
cd "$scratch"
head -c 20000 /dev/urandom > document.bin
"$root$prefix/bin/dotweave" encode document.bin -o sheets.tif -q
"$python" - "$root" <<'PY' || fail "the unpacked module did not give the document back"
import sys
import dotweave
assert dotweave.__file__.startswith(sys.argv[1]), dotweave.__file__
document = dotweave.decode("sheets.tif")
assert (document.name, document.data) == ("document.bin", open("document.bin", "rb").read())
again = dotweave.decode(list(dotweave.encode(document.data, name="again.bin")))
assert again.data == document.data
PY
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "packages: $(cd "$scratch/debs" && ls ./*.deb | tr '\n' ' ')"
