#!/usr/bin/env bash
# The paper benchmark: density and damage survival beside QR code and Data Matrix, written to
# bench/results/paper.md with its plots. Not part of CI; 20 minutes at 50 seeds on 6 workers
# before the 300 dpi axis, which adds four fifths of the density points.
#   bench/paper/run.sh [paper_bench options, e.g. --seeds 10 --jobs 6]
# Undamaged pages of every geometry the writer makes, read with and without hints: bench/sweep/run.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j6 --target paper_bench
mkdir -p bench/results
status=0
build/bench/paper/paper_bench --out bench/results "$@" || status=$?
python3 bench/paper/report.py bench/results
echo "bench/results/paper.md written"
exit $status
