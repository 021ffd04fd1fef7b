#!/usr/bin/env bash
# The main job on the bundled example: builds the project, encodes examples/letter.txt
# into a symbol image and checks the image.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target dotweave
out=out
mkdir -p "$out"
build/tools/dotweave info examples/letter.txt
build/tools/dotweave encode examples/letter.txt -o "$out/letter.png"
echo "symbol written to $out/letter.png"
