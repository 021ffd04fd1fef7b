#!/usr/bin/env bash
# The geometry sweep: undamaged pages of every sampled geometry, read with no hints and with the
# correct hints; writes bench/results/geometry-sweep.csv and geometry-sweep.md. Not part of CI;
# about 8 minutes on 12 workers at one seed.
#   bench/sweep/run.sh [--jobs N] [--seeds N] [--verify]
#   bench/sweep/run.sh --group GROUP [--jobs N]   # only the cases of one group of the last sweep;
#                                                 # writes geometry-sweep-GROUP.csv and .md
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=12 seeds=1 group="" verify=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --group) group="$2"; shift 2 ;;
    --verify) verify=(--verify); shift ;;
    *) echo "usage: bench/sweep/run.sh [--jobs N] [--seeds N] [--group GROUP] [--verify]" >&2; exit 2 ;;
  esac
done
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j6 --target geometry_sweep dotweave dwchannel
results=bench/results
name=geometry-sweep
cases=()
if [ -n "$group" ]; then
  keys=$(mktemp)
  trap 'rm -f "$keys"' EXIT
  # the seeds of a rerun are those of the sweep the group came from
  python3 bench/sweep/summary.py "$results/$name.csv" --keys "$group" > "$keys"
  seeds=$(sed 's/.*-seed//' "$keys" | sort -n | tail -1)
  cases=(--cases "$keys")
  name="$name-$group"
fi
start=$(date +%s)
status=0
build/bench/sweep/geometry_sweep --jobs "$jobs" --seeds "$seeds" --csv "$results/$name.csv" "${cases[@]}" || status=$?
python3 bench/sweep/summary.py "$results/$name.csv" "$results/$name.md" --seconds $(( $(date +%s) - start )) \
  --jobs "$jobs" "${verify[@]}"
echo "$results/$name.md written"
exit $status
