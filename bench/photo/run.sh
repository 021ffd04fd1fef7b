#!/usr/bin/env bash
# The photo benchmark: our symbol beside QR 40-M (ZXing-C++, zbar) on simulated phone photos,
# written to bench/results/photo.md. Not part of CI; about a quarter of an hour at 10 seeds on
# 4 jobs.
#   bench/photo/run.sh [photo_bench options: --seeds N, --jobs N (at most 4), --only TEXT]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j4 --target photo_bench
mkdir -p bench/results
out=bench/results/photo.md
status=0
{
  echo "# Photo benchmark"
  echo
  echo "\`bench/photo/run.sh $*\` on $(date -u +%Y-%m-%d), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')), Release build, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
  echo
  build/bench/photo/photo_bench "$@" || status=$?
} > "$out.new"
mv "$out.new" "$out"
echo "$out written"
exit $status
