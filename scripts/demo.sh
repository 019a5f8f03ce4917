#!/usr/bin/env bash
# Sets up the machine, builds trimbatch and reduces the bundled sample scene to 1000 triangles.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target trimbatch

mkdir -p samples/out
build/release/batch/trimbatch -t 1000 -i samples/tube.fbx -o samples/out/tube_1000.fbx
echo "Wrote samples/out/tube_1000.fbx (from samples/tube.fbx, 3840 triangles):"
assimp info samples/out/tube_1000.fbx | sed -n '/^Nodes:/,/^Node hierarchy/p'
