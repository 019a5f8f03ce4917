#!/usr/bin/env bash
# Installs what Trimview's build, tests and benchmarks need (Debian 12).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev
  zlib1g-dev libassimp-dev libpugixml-dev assimp-testmodels assimp-utils
  # Blender, which the tests open saved scenes in
  blender
  # the Collada schema check of written files
  libxml2-utils opencollada-tools
  # the editor: its window layer (FLTK over X11), FreeImage, and OpenGL loaded at run time
  libfltk1.3-dev libx11-dev libfreeimage-dev libgl-dev libgl1 libglx-mesa0 libgl1-mesa-dri
  # the generated OpenGL entry-point table reads the Khronos header
  khronos-api
  # the editor's tests: an X server of their own with Mesa's llvmpipe, a mouse and keyboard,
  # screenshots, and fonts for the window's texts
  xvfb xauth xdotool imagemagick fonts-dejavu-core binutils
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
