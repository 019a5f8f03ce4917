#!/usr/bin/env bash
# Sets up the machine, builds Trimview twice (release and sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=${TRIMVIEW_JOBS:-$(nproc)}  # TRIMVIEW_JOBS=8 on a shared machine

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTRIMVIEW_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j "$jobs"

build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIMVIEW_SANITIZE=ON -DTRIMVIEW_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [ -x scripts/fuzz-smoke.sh ] || [ -f scripts/fuzz-smoke.sh ]; then
  bash scripts/fuzz-smoke.sh
fi
