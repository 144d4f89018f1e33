#!/bin/bash
# Writes the pictures of a replay being watched in docs/ with the headless runner: a run is
# flown (steered along a sweeping path), then played back from its kept file at 1080 x 1920
# and 540 x 960 in both languages, the recorded finger's trail on screen; the loss card's and
# the menu's buttons that watch a run; and a short animated picture of the replay.
# Usage: scripts/replay-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default}/updraft"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# The flight: the finger down from frame 5, sweeping side to side under the balloon.
python3 - "$tmp/fly.txt" <<'PY'
import math, sys
lines = ["5 press 540 1500"]
for f in range(6, 700, 2):
    lines.append("%d drag %.0f %.0f" % (f, 540 + 300 * math.sin(f * 0.02), 1450 + 120 * math.sin(f * 0.05)))
lines.append("700 release")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
"$bin" --headless --scene Endless --seed 9 --frames 1600 --input "$tmp/fly.txt" \
  --data-dir "$tmp/data" --set-pref int result_gdpr 1 --set-pref int controlSetNum 0 >/dev/null

for l in en ru; do
  lang=$([ $l = en ] && echo 1 || echo 0)
  "$bin" --headless --replay "$tmp/data/best.replay" --data-dir "$tmp/data" \
    --set-pref int langNum $lang --screenshot "430:docs/replay-watch-$l.png"
  "$bin" --headless --replay "$tmp/data/best.replay" --data-dir "$tmp/data" --screen 540x960 \
    --set-pref int langNum $lang --screenshot "430:docs/replay-watch-540-$l.png"
  "$bin" --headless --scene Endless --seed 12 --frames 600 --screen 540x960 --data-dir "$tmp/card" \
    --set-pref int langNum $lang --screenshot "599:docs/replay-loss-$l.png" >/dev/null
  "$bin" --headless --scene Menu --frames 150 --screen 540x960 --data-dir "$tmp/data" \
    --set-pref int langNum $lang --screenshot "149:docs/replay-menu-$l.png" >/dev/null
done
"$bin" --headless --replay "$tmp/data/best.replay" --data-dir "$tmp/data" --gif docs/replay.gif
echo "pictures written to docs/"
