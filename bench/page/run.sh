#!/usr/bin/env bash
# The page benchmark: ReadDotweave beside ZXing-C++ on A4 pages, and `dotweave decode` on the same
# page as PNG, TIFF, JPEG and PNM files, written to bench/results/page.md. Not part of CI; about
# half a minute at the default 5 runs.
#   bench/page/run.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j5 --target page_bench
mkdir -p bench/results
out=bench/results/page.md
status=0
{
  echo "# Page benchmark"
  echo
  echo "\`bench/page/run.sh $*\` on $(date -u +%Y-%m-%d), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')), Release build, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
  echo
  build/bench/page/page_bench "$@" || status=$?
} > "$out.new"
mv "$out.new" "$out"
echo "$out written"
exit $status
