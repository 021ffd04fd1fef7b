#!/usr/bin/env bash
# Installs the build into a scratch prefix and imports the module from there with nothing
# but PYTHONPATH pointing at its site-packages: the extension finds the installed
# libdotweave and its libraries by its own path, writes a document onto sheets and reads it
# back byte for byte, and python3 -m dotweave answers the version of the installed command.
# With "pdf", the sheets also come back from a PDF: libdotweave finds the installed modules
# from its own file, though the interpreter is not the dotweave program.
# python_install_test.sh BUILD PYTHON SITE_DIR [pdf]
set -euo pipefail
build=$1 python=$2 site=$3 pdf=${4:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"
PYTHONPATH="$prefix/$site" PYTHONDONTWRITEBYTECODE=1 "$python" - "$prefix" "$pdf" <<'PY'
import os, sys
import dotweave
prefix = sys.argv[1]
assert dotweave.__file__.startswith(prefix), dotweave.__file__
libraries = {line.split()[-1] for line in open("/proc/self/maps") if "libdotweave.so" in line or "libdwrd32n" in line}
assert libraries and all(path.startswith(prefix) for path in libraries), libraries
data = os.urandom(40000)
sheets = dotweave.encode(data, name="installed.bin")
sheets.save("sheets.tif")
document = dotweave.decode("sheets.tif")
assert (document.name, document.data) == ("installed.bin", data)
if sys.argv[2] == "pdf":
    sheets.save("sheets.pdf")
    document = dotweave.decode("sheets.pdf")
    assert (document.name, document.data) == ("installed.bin", data)
    modules = {line.split()[-1] for line in open("/proc/self/maps") if "dotweave-pdf.so" in line}
    assert modules and all(path.startswith(prefix) for path in modules), modules
PY
# (the command itself finds its libraries where the system's linker looks, not in a scratch prefix)
libdir=$(dirname "$(find "$prefix" -name "libdotweave.so" | head -1)")
test "$(PYTHONPATH="$prefix/$site" "$python" -m dotweave --version)" = "$(LD_LIBRARY_PATH="$libdir" "$prefix/bin/dotweave" --version)"
echo "imported from $prefix/$site"
