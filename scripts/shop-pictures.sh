#!/bin/bash
# Writes the pictures of the menu's shop in docs/ (540 x 960) with the headless runner: the
# balloons tab in English and in Russian, a balloon's information panel, a new-unlock notice,
# and the tools and locations tabs in both languages. Usage: scripts/shop-pictures.sh
# [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default}/updraft"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shot() {  # NAME LANG FRAME INPUT [FLAGS...]
  local name=$1 lang=$2 frame=$3 input=$4
  shift 4
  rm -rf "$tmp/data"
  printf "$input" >"$tmp/in.txt"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --scene Menu \
    --frames $((frame + 1)) --screen 540x960 --seed 3 --data-dir "$tmp/data" \
    --device-lang "$lang" --input "$tmp/in.txt" --screenshot "$frame:docs/$name.png" "$@"
}

# A collection under way: some balloons claimed, their notices read.
owned=()
for k in 1 2 4 6 8 9 12 15; do owned+=(--set-pref int "bought[$k]" 1); done
for k in 1 2 3 4 6 8 9 12; do owned+=(--set-pref int "isNewInformation[$k]" 1); done
owned+=(--set-pref int maxScore 80 --set-pref int intCristals 140 --set-pref int ballNum 9
  --set-pref int playedCount 31 --set-pref int KilledByFireballTotal 50
  --set-pref int KilledByBirdTotal 16 --set-pref int YSFCountTotal 31
  --set-pref int KilledByNeedleTotal 7)

# Frames are chosen a whole number of turns after the shop opened, so that the turning
# balloons face the player.
shot shop-balloons-en en_US 575 "30 click Shop\n" "${owned[@]}"
# Dragged slowly to the mission balloons.
drag="30 click Shop\n70 press 480 640\n"
for i in $(seq 1 10); do drag+="$((70 + 2 * i)) drag $((480 - 40 * i)) 640\n"; done
drag+="94 release\n"
shot shop-balloons-ru ru_RU 575 "$drag" "${owned[@]}"
shot shop-information-panel en_US 75 "30 click Shop\n60 click BallonPing\n" "${owned[@]}" \
  --set-pref int maxScore 62
shot shop-notice en_US 40 "" --set-pref int KilledByBirdTotal 15
# The tools tab on the hair dryer (three videos of five watched), the list dragged one tool
# on; the locations tab on the sunset (coins enough to buy it) beside the owned sky and night.
tools=(--set-pref int intCristals 60 --set-pref int bought4 1 --set-pref int toolsAdsWatchCount0 3)
places=(--set-pref int intCristals 150 --set-pref int BoughtLoc2 1 --set-pref int BoughtLoc4 1)
one_on="130 press 400 480\n132 drag 350 480\n134 drag 300 480\n136 drag 250 480\n138 release\n"
for l in en ru; do
  lang=$([ $l = en ] && echo en_US || echo ru_RU)
  shot shop-tools-$l $lang 239 "30 click Shop\n60 click ToolsTab\n$one_on" "${tools[@]}"
  shot shop-locations-$l $lang 239 "30 click Shop\n60 click LocationsTab\n$one_on" "${places[@]}"
done
echo "pictures written to docs/"
