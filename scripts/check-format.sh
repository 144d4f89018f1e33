#!/bin/sh
# Fails when a tracked C++ file is not formatted by the project's .clang-format.
# The formatter is pinned (install-deps.sh installs clang-format-14): other versions break lines
# differently.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
FORMAT=clang-format-14
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
  "$FORMAT" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [ -n "$bad" ]; then
  echo "These files are not formatted (run: $FORMAT -i FILE):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "formatting: clean"
