#!/bin/sh
# Sets up, builds and runs the tests. Pass "asan" to use the sanitizer build.
set -eu
cd "$(dirname "$0")/.."
PRESET="${1:-default}"
scripts/install-deps.sh
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --preset "$PRESET"
