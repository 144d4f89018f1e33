#!/bin/sh
# Sets up, builds and starts the game in a window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target updraft
exec build/default/updraft "$@"
