#!/usr/bin/env bash
# A picture of Trimview with a real scene open, taken on an Xvfb of its own as a person would
# get there: Open Mesh clicked, the path typed into the file chooser, Enter.
# Usage: scripts/editor-screenshot.sh [picture.png] [scene] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
picture=${1:-docs/trimview.png}
scene=${2:-$(cd .. && pwd)/shared/models/fbx/blender_suzanne_multimaterial_7400_binary.fbx}
build=${3:-build/release}
editor=$(cd "$build/editor" && pwd)/Trimview
[ -x "$editor" ] || { echo "no $editor: build first" >&2; exit 1; }
[ -f "$scene" ] || { echo "no scene $scene" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"

exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r number <&3
export DISPLAY=:$number
trap 'kill "${program:-}" "$xvfb" 2>/dev/null || true' EXIT

(cd "$(dirname "$editor")" && exec ./Trimview) >/dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --name "^Trimview - Desktop Edition V4.0$" | head -1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# Open Mesh: the first tool-bar button, 15 + 27 and 6 + 19 dialog units from the corner.
xdotool mousemove $((X + WIDTH * 42 / 640)) $((Y + HEIGHT * 25 / 360)) click 1
xdotool search --sync --name "^Open$" >/dev/null
sleep 0.5
xdotool type --delay 20 "$scene"
xdotool key Return
sleep 3
import -window "$window" "$picture"
echo "$picture"
