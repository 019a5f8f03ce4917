#!/usr/bin/env bash
# Builds the FBX readers' libFuzzer targets (record tree, scene objects) with clang and runs each
# briefly on the test models.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
dir=build/fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DTRIMVIEW_FUZZ=ON -DTRIMVIEW_TESTS=OFF -DTRIMVIEW_BENCH=OFF
cmake --build "$dir" -j "$(nproc)" --target fbx_read_fuzzer fbx_scene_fuzzer

# The fuzzer rewrites its corpus folder: it works on copies in a temporary folder. Inputs that
# crash are kept in build/fuzz/.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
# tests/fuzz_seeds: our own small files of the forms other writers make (a link to a property
# of a light, big-endian, no or zeroed footer, ASCII lists after a comma, base64 over lines).
for root in /usr/share/assimp/models/FBX ../shared/models/fbx tests/fuzz_seeds; do
  [ -d "$root" ] || continue
  find "$root" -type f -iname '*.fbx' -size -2M -print0 | while IFS= read -r -d '' f; do
    cp "$f" "$work/corpus/$(printf '%s' "$f" | md5sum | cut -c1-16).fbx"
  done
done
for entry in records/fbx_read_fuzzer io/fbx_scene_fuzzer; do
  room=${entry%/*} fuzzer=${entry#*/}
  mkdir -p "$work/$fuzzer"
  cp "$work/corpus/"* "$work/$fuzzer/"
  echo "fuzz-smoke: $fuzzer, $(ls "$work/corpus" | wc -l) seed files, ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$dir/platform/fbx/$room/$fuzzer" -max_total_time="$seconds" -rss_limit_mb=3072 -max_len=2000000 \
    -timeout=20 -print_final_stats=1 -artifact_prefix="$dir/$fuzzer-" "$work/$fuzzer" 2>&1 | tail -n 25
done
