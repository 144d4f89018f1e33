#!/bin/bash
# Writes the pictures of the start-up chain and the menu in docs/ (540 x 960, both
# languages) with the headless runner: the consent question, the preloader, the menu and
# the settings panel. Usage: scripts/menu-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default}/updraft"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shot() {  # NAME LANG FRAME SCENE INPUT [FLAGS...]
  local name=$1 lang=$2 frame=$3 scene=$4 input=$5
  shift 5
  rm -rf "$tmp/data"
  printf "$input" >"$tmp/in.txt"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --scene "$scene" \
    --frames $((frame + 1)) --screen 540x960 --seed 3 --data-dir "$tmp/data" \
    --device-lang "$lang" --input "$tmp/in.txt" --screenshot "$frame:docs/$name.png" "$@"
}

for l in en ru; do
  lang=$([ $l = en ] && echo en_US || echo ru_RU)
  shot consent-$l $lang 40 0 ""
  shot menu-$l $lang 100 0 "" --set-pref int result_gdpr 1 --set-pref int intCristals 128 \
    --set-pref int ballNum 9
  shot settings-$l $lang 90 0 "60 click Settings\n" --set-pref int result_gdpr 1
done
# The preloader two thirds of the way through loading a run.
shot preloader en_US 108 0 "60 click Arcade\n" --set-pref int result_gdpr 1 --set-pref int ballNum 9
echo "pictures written to docs/"
