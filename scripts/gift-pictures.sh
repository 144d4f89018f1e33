#!/bin/bash
# Writes the pictures of the menu's timed gift in docs/ (540 x 960, both languages) with the
# headless runner: the gift button counting down, and eight hours later (by --now) the
# button reading "READY!" and the gift panel. Usage: scripts/gift-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default}/updraft"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

run() {  # NOW FRAMES INPUT [FLAGS...]
  local now=$1 frames=$2 input=$3
  shift 3
  printf "$input" >"$tmp/in.txt"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --scene Menu --frames "$frames" \
    --screen 540x960 --seed 3 --data-dir "$tmp/data" --set-pref int result_gdpr 1 \
    --set-pref int intCristals 128 --ads ready --now "$now" --input "$tmp/in.txt" "$@"
}

for l in en ru; do
  lang=$([ $l = en ] && echo en_US || echo ru_RU)
  rm -rf "$tmp/data"
  # The first launch starts the wait; a few hours later it is counting down.
  run "2026-12-24 10:00:00" 2 "" --device-lang $lang
  run "2026-12-24 12:33:20" 100 "" --screenshot "99:docs/gift-counting-$l.png"
  # Eight hours after the first launch: "READY!", then the panel (a video ready to double).
  run "2026-12-24 18:00:00" 200 "140 click GiftButton\n" --screenshot "100:docs/gift-ready-$l.png" \
    --screenshot "199:docs/gift-panel-$l.png"
done
echo "pictures written to docs/"
