#!/usr/bin/env bash
# The main job on the bundled example: builds the project, stores examples/letter.txt as a
# symbol image, passes it through the simulated print and scan, reads the scan back and
# checks that the letter came back byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target dotweave dwchannel
out=out
rm -rf "$out" && mkdir -p "$out/read"
build/tools/dotweave encode examples/letter.txt -o "$out/letter.png"
build/channel/dwchannel "$out/letter.png" "$out/letter-scan.png" --severity medium --rotate 1.2
build/tools/dotweave decode "$out/letter-scan.png" -o "$out/read" --verbose --debug-image "$out/letter-read.png"
cmp examples/letter.txt "$out/read/letter.txt"
echo "the letter came back byte for byte: $out/letter.png (symbol), $out/letter-scan.png (scan), $out/read/letter.txt"
