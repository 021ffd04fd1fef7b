#!/usr/bin/env bash
# The Python module's benchmark: builds what it needs and prints its figures. Not part of CI.
#   bench/python/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j 4 --target dotweave_python read_page_bench dwchannel
PYTHONPATH=build/python PYTHONDONTWRITEBYTECODE=1 python3 bench/python/bench_python.py build/channel/dwchannel \
  build/bench/python/read_page_bench "$@"
