#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan and UBSan) in build-fuzz/ and runs each from its
# seeds for SECONDS (default 60), a few at once. Exits non-zero when a target crashes, leaks,
# runs out of memory or times out; prints per target the executions and the coverage reached.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 300 fuzz_codec
# DOTWEAVE_JOBS sets the build's parallelism, DOTWEAVE_FUZZ_PARALLEL how many run at once (4).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
jobs=${DOTWEAVE_JOBS:-$(nproc 2>/dev/null || echo 2)}
parallel=${DOTWEAVE_FUZZ_PARALLEL:-4}

# The largest input each target is given: pages up to 100 kB, everything else a few kB.
declare -A max_len=(
  [fuzz_auto_frame]=100000 [fuzz_read]=100000 [fuzz_decrease_resolution]=100000
  [fuzz_read_symbol]=512 [fuzz_codec]=8192 [fuzz_decompress]=16384 [fuzz_decrypt]=4096
  [fuzz_unpack]=8192 [fuzz_image]=8192
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_auto_frame fuzz_read fuzz_read_symbol fuzz_codec fuzz_decompress fuzz_decrypt fuzz_unpack
           fuzz_image fuzz_decrease_resolution)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWEAVE_FUZZ=ON \
  -DDOTWEAVE_TESTS=OFF -DDOTWEAVE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz -j "$jobs"

out=build-fuzz/runs
rm -rf "$out"
mkdir -p "$out"
build-fuzz/fuzz/fuzz_make_corpus build-fuzz/corpus

# One target: new inputs go to its corpus, the kept regressions are replayed first.
run() {
  local t=$1 dirs=("build-fuzz/corpus/$1")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  mkdir -p "$out/$t"
  set +e
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -len_control=0 -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/$t/" "${dirs[@]}" >"$out/$t.log" 2>&1
  echo $? >"$out/$t.rc"
}

for t in "${targets[@]}"; do
  [ -n "${max_len[$t]:-}" ] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run "$t" &
done
wait

failed=0
printf '%-26s %12s %8s  %s\n' target executions cov result
for t in "${targets[@]}"; do
  rc=$(cat "$out/$t.rc")
  # the final stats, or after a crash the last status line's count
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  [ -n "$execs" ] || execs=$(grep -o '^#[0-9]*' "$out/$t.log" | tail -1 | tr -d '#' || true)
  cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1 | cut -d' ' -f2 || true)
  result=ok
  if [ "$rc" != 0 ]; then
    result="FAILED (exit $rc, log $out/$t.log, input in $out/$t/)"
    failed=1
  fi
  printf '%-26s %12s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "$result"
done
exit "$failed"
