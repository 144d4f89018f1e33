#!/bin/sh
# Fails when a file includes a layer above its own (or a sibling layer). The layers, lowest
# first; a folder includes its own files and those of the layers before it, never after:
#   engine/core
#   engine/store  engine/physics  engine/audio  engine/anim    (siblings: not each other)
#   engine/render    (shows frames on a Display; never includes ui or platform)
#   engine/ui
#   engine/platform  (window, start-up, ad service: the top of the engine)
#   game
#   app
set -eu
cd "$(dirname "$0")/.."

layer_of() {  # path -> "rank folder", or nothing outside the layers
  case "$1" in
    engine/core/*) echo "0 engine/core" ;;
    engine/store/*) echo "1 engine/store" ;;
    engine/physics/*) echo "1 engine/physics" ;;
    engine/audio/*) echo "1 engine/audio" ;;
    engine/anim/*) echo "1 engine/anim" ;;
    engine/render/*) echo "2 engine/render" ;;
    engine/ui/*) echo "3 engine/ui" ;;
    engine/platform/*) echo "4 engine/platform" ;;
    engine/*) echo "? engine" ;;
    game/*) echo "5 game" ;;
    app/*) echo "6 app" ;;
  esac
}

bad=$(git ls-files 'engine/*' 'game/*' 'app/*' | grep -E '\.(h|cpp|h\.in)$' | while read -r f; do
  set -- $(layer_of "$f")
  own_rank=$1 own=$2
  grep -oE '^#include "(engine|game|app)/[^"]+"' "$f" | sed 's/^#include "//; s/"$//' |
    while read -r inc; do
      set -- $(layer_of "$inc")
      rank=$1 dir=$2
      if [ "$own_rank" = "?" ] || [ "$rank" = "?" ]; then
        echo "$f: $inc (a folder missing from the layer list in scripts/check-layers.sh)"
      elif [ "$dir" != "$own" ] && [ "$rank" -ge "$own_rank" ]; then
        echo "$f: $inc"
      fi
    done
done)
if [ -n "$bad" ]; then
  echo "These includes reach a layer above (or beside) their own:"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "layers: clean"
