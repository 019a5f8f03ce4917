#!/usr/bin/env bash
# Sets up the machine, builds Trimview and runs the main job on a bundled input.
# Until the command-line reducer exists, the main job is the mesh core's benchmark on a
# generated 100k-triangle mesh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target mesh_bench
build/release/bench/mesh/mesh_bench --quick
