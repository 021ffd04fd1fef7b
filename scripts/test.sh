#!/usr/bin/env bash
# Builds everything and runs the tests: once in a normal build, once with every optional
# part left out (scripts/test-core.sh), once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then every fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

JOBS=$jobs bash scripts/test-core.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDOTWEAVE_SANITIZE=ON -DDOTWEAVE_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

bash scripts/fuzz.sh 60
