#!/bin/sh
# Fails when a file includes a layer above its own (or a sibling layer). The layers, lowest
# first, as "rank folder"; a folder includes its own files and those of lower ranks, never
# its own rank's siblings or anything above:
LAYERS='
0 engine/core
1 engine/store
1 engine/physics
1 engine/audio
1 engine/anim
2 engine/render
3 engine/ui
4 engine/platform
5 game
5 tests/engine
6 app
'
# engine/render shows frames on a Display and never includes ui or platform; engine/platform
# (window, start-up, ad service) is the top of the engine; the engine's tests see only the
# engine. The build enforces the engine's edge too (its include root holds only engine/).
#
# Every source file in the tree is read (not only those git knows; build*/ and node_modules
# are skipped), every include form: `#include`, `#  include`, `# include`, <...> and "...",
# a path relative to the including file's folder ("../../game/x.h") resolved as the compiler
# does, a comment after it.
set -eu
cd "$(dirname "$0")/.."

bad=$(find . \( -path './build*' -o -name node_modules -o -path ./.git \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' -o -name '*.ipp' \
  -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h.in' \) -print |
  sed 's|^\./||' | sort | tr '\n' '\0' | xargs -0 -r awk -v layers="$LAYERS" '
function normalize(p,   n, parts, out, k, i) {  # "a/b/../c" -> "a/c"; "../x" stays outside
  n = split(p, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
    out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
function exists(p,   line, r) {
  r = (getline line < p)
  if (r >= 0) close(p)
  return r >= 0
}
function layer(p,   i, best) {  # the index of the longest layer folder holding p, or 0
  best = 0
  for (i = 1; i <= nl; i++)
    if (index(p, dir[i] "/") == 1 && (best == 0 || length(dir[i]) > length(dir[best]))) best = i
  return best
}
function in_engine(p) { return p == "engine" || index(p, "engine/") == 1 }
BEGIN {
  n = split(layers, rows, "\n")
  for (i = 1; i <= n; i++)
    if (split(rows[i], f, " ") == 2) { nl++; rank[nl] = f[1]; dir[nl] = f[2] }
}
FNR == 1 {
  own = layer(FILENAME)
  here = FILENAME
  sub(/\/?[^\/]*$/, "", here)
  if (own == 0 && in_engine(FILENAME))
    print FILENAME ": (a folder missing from the layer list in scripts/check-layers.sh)"
}
own != 0 && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
  quoted = substr(line, 1, 1) == "\""
  inc = substr(line, 2)
  sub(quoted ? "\".*$" : ">.*$", "", inc)
  # A quoted name is looked for beside the including file first, then from the tree root.
  path = normalize(inc)
  if (quoted) {
    beside = normalize(here "/" inc)
    if (exists(beside) || index(inc, "../") == 1 || index(inc, "./") == 1) path = beside
  }
  to = layer(path)
  if (to == 0) {
    if (in_engine(path))
      print FILENAME ": " inc " (a folder missing from the layer list in scripts/check-layers.sh)"
  } else if (dir[to] != dir[own] && rank[to] >= rank[own]) {
    print FILENAME ": " inc (path != inc ? " (" path ")" : "")
  }
}
')
if [ -n "$bad" ]; then
  echo "These includes reach a layer above (or beside) their own:"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "layers: clean"
