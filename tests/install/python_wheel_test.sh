#!/usr/bin/env bash
# Builds the wheel offline from the source tree (pip wheel --no-build-isolation, the backend
# driving a fresh CMake build of the libraries and the module alone), installs it into a
# fresh virtual environment (python3 -m venv --system-site-packages, for numpy and PIL) and
# runs a round trip there: the module and libdotweave come from the environment.
# python_wheel_test.sh SOURCE PYTHON
set -euo pipefail
source=$1 python=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1
"$python" -m pip wheel --no-build-isolation --no-deps --no-cache-dir -w "$scratch/dist" "$source" >"$scratch/wheel.log" 2>&1 ||
  { tail -30 "$scratch/wheel.log"; exit 1; }
wheel=$(ls "$scratch"/dist/dotweave-*.whl)
"$python" -m venv --system-site-packages "$scratch/venv"
"$scratch/venv/bin/python" -m pip install --no-deps "$wheel" >/dev/null
cd "$scratch"
"$scratch/venv/bin/python" - "$scratch/venv" <<'PY'
import os, sys
import dotweave
venv = sys.argv[1]
assert dotweave.__file__.startswith(venv), dotweave.__file__
libraries = {line.split()[-1] for line in open("/proc/self/maps") if "libdotweave.so" in line}
assert libraries and all(path.startswith(venv) for path in libraries), libraries
data = os.urandom(100000)
document = dotweave.decode(reversed(list(dotweave.encode(data, name="wheel.bin", password="pw"))), password="pw")
assert (document.name, document.data, document.parts) == ("wheel.bin", data, document.parts)
assert document.parts >= 2
PY
test "$("$scratch/venv/bin/python" -m dotweave --version)" = "dotweave $("$scratch/venv/bin/python" -c 'import dotweave; print(dotweave.__version__)')"
echo "installed $(basename "$wheel") into a fresh environment"
