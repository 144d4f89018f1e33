#!/bin/sh
# Writes the levels-mode pictures of docs/ from the recorded solutions, in both languages:
# a level being arranged, a level in flight, the win panel with its stars, the lose panel
# with the continue offer, and the first-time hints (the finger, the panel explaining the
# buttons, the goal preview, the return hint); and docs/levels/NN.png, each whole level as it
# opens, zoomed out to fit (the README's contact sheet shows them). Run after a build
# (cmake --build --preset default).
set -eu
cd "$(dirname "$0")/.."
bin=build/default/updraft
sol=tests/game/level_solutions
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The solutions are written for 1080 x 1920; the pictures are 540 x 960, half of every point.
half() { sed 's/#.*//' "$1" | awk 'NF { if ($2=="press"||$2=="drag"||$2=="tap") { $3/=2; $4/=2 } print }'; }
half "$sol/level03.txt" > "$tmp/l3.txt"
half "$sol/level01.txt" > "$tmp/l1.txt"
awk '$1 < 100' "$tmp/l3.txt" > "$tmp/arrange.txt"        # the second fan still selected
awk '$1 <= 9' "$tmp/l3.txt" > "$tmp/lose.txt"            # only the first fan: the fireball
echo "12 click Go" >> "$tmp/lose.txt"
# The first-time hints on level 3, whose goal lies above the opening view: the first fan of
# its solution opens the panel, closing it starts the preview; then set, restart, and the
# return hint.
awk '$1 <= 8' "$tmp/l3.txt" > "$tmp/hints.txt"
printf '40 click CloseTutorPan\n250 click Set\n255 click Pause\n260 click Restart\n' >> "$tmp/hints.txt"
echo "# the finger alone" > "$tmp/none.txt"

shot() {  # name level script frame lang [hints done: 1]
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --scene Levels --level "$2" \
    --screen 540x960 --seed 5 --frames $(($4 + 1)) --data-dir "$tmp/data-$1-$5" \
    --set-pref int langNum "$5" --set-pref int UnlockedLevels 3 \
    --set-pref int LMTutorShow "${6:-0}" --input "$3" --screenshot "$4:docs/$1.png"
}
for lang in 1 0; do
  tag=en
  [ "$lang" = 0 ] && tag=ru
  shot "levels-arrange-$tag" 2 "$tmp/arrange.txt" 98 "$lang" 1
  shot "levels-flight-$tag" 2 "$tmp/l3.txt" 200 "$lang" 1
  shot "levels-win-$tag" 0 "$tmp/l1.txt" 410 "$lang"
  shot "levels-lose-$tag" 2 "$tmp/lose.txt" 320 "$lang" 1
  shot "levels-hint-finger-$tag" 2 "$tmp/none.txt" 45 "$lang"
  shot "levels-hint-panel-$tag" 2 "$tmp/hints.txt" 30 "$lang"
  shot "levels-hint-goal-$tag" 2 "$tmp/hints.txt" 150 "$lang"
  shot "levels-hint-return-$tag" 2 "$tmp/hints.txt" 290 "$lang"
done
# Each whole level as it opens, the interface hidden; the first-time hints are seen already.
mkdir -p docs/levels
count=$(grep -o '"level[^"]*\.json"' game/levels/data/levels.json | wc -l)
n=0
while [ "$n" -lt "$count" ]; do
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --scene Levels --level "$n" \
    --levels-dir game/levels/data --screen 540x960 --seed 5 --frames 3 \
    --data-dir "$tmp/data-whole-$n" --set-pref int UnlockedLevels 15 \
    --set-pref int LMTutorShow 1 --set-pref int LMReturnTutorShow 1 \
    --whole-level --screenshot "2:docs/levels/$(printf %02d $((n + 1))).png"
  n=$((n + 1))
done
echo "pictures written to docs/levels-*.png and docs/levels/01.png … $(printf %02d "$count").png"
