#!/bin/sh
# scripts/check-layers.sh on a small tree of its own: a clean tree passes, and each bad
# include (every form the compiler takes, every kind of source file, files git never saw,
# the engine's order inside, a folder missing from the layer list) is caught by name.
set -eu
repo="$(cd "$(dirname "$0")/../.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts"
cp "$repo/scripts/check-layers.sh" "$tree/scripts/"

put() {  # FILE LINE...: writes the lines into the tree's FILE
  f="$tree/$1"
  shift
  mkdir -p "$(dirname "$f")"
  printf '%s\n' "$@" >"$f"
}
check() { sh "$tree/scripts/check-layers.sh" >"$tree/out" 2>&1; }

# A clean tree: each layer including its own folder and the layers below, in every form.
put engine/core/math.h '#pragma once'
put engine/audio/synth.h '#include "engine/core/math.h"'
put engine/render/painter.h '#include <engine/core/math.h>' '#  include "../audio/synth.h"'
put engine/ui/rect.h '#include "engine/render/painter.h"  // the painter' '# include "rect_tools.h"'
put engine/ui/rect_tools.h '#pragma once'
put engine/platform/window.cpp '#include "../ui/rect.h"' '#include <SDL.h>' '#include <vector>'
put game/scenes/menu.cpp '#include "engine/platform/window.h"' '#include "../../game/rules.h"'
put game/rules.h '#include <engine/ui/rect.h>'
put app/main.cpp '#include "game/rules.h"' '#include "engine/core/math.h"'
put tests/engine/math_test.cpp '#include "engine/platform/window.h"'
put tests/game/rules_test.cpp '#include "game/rules.h"' '#include "app/main.h"'
# Outside the scan: build folders and installed packages.
put build/default/engine-root/engine/core/x.h '#include "game/rules.h"'
put build-web/engine/x.h '#include "game/rules.h"'
put tests/web/node_modules/engine/x.h '#include "game/rules.h"'
if ! check; then
  echo "a clean tree failed:"
  cat "$tree/out"
  exit 1
fi
grep -q 'layers: clean' "$tree/out"

failures=0
# FILE|LINE: each is added alone to the clean tree and must be reported.
while IFS='|' read -r file line; do
  [ -n "$file" ] || continue
  put "$file" "$line"
  if check || ! grep -qF "$file" "$tree/out"; then
    echo "not caught: $file: $line"
    cat "$tree/out"
    failures=$((failures + 1))
  fi
  rm "$tree/$file"
done <<'CASES'
engine/core/quoted.cpp|#include "game/rules.h"
engine/core/angled.h|#include <game/rules.h>
engine/core/spaced.hpp|#  include "game/rules.h"
engine/core/spaced_angled.hh|# include <app/main.h>
engine/core/indented.cc|	 #include "game/rules.h"
engine/core/tight.cxx|#include"game/rules.h"
engine/core/commented.ipp|#include "game/rules.h"  // only for a moment
engine/core/relative.inl|#include "../../game/rules.h"
engine/ui/relative_dots.h|#include "./../../app/main.h"
engine/platform/generated.h.in|#include "game/rules.h"
engine/ui/above.cpp|#include "engine/platform/window.h"
engine/ui/above_relative.cpp|#include "../platform/window.h"
engine/render/above_angled.cpp|#include <engine/ui/rect.h>
engine/store/sibling.cpp|#include "engine/audio/synth.h"
engine/audio/sibling_relative.h|#include "../store/store.h"
engine/core/through_a_detour.h|#include "engine/../game/rules.h"
engine/newpart/thing.h|#include "engine/core/math.h"
engine/core/new_folder.h|#include "engine/newpart/thing.h"
game/up.cpp|#include "app/main.h"
tests/engine/game_test.cpp|#include "game/rules.h"
CASES
[ "$failures" -eq 0 ] || exit 1
echo "check-layers: every bad include caught, the clean tree passes"
