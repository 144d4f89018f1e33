#!/bin/sh
# CPU of the game in a window during an endless run, under a virtual X server (Xvfb).
#
#   scripts/window-cpu.sh [SECONDS] [WxH]     (defaults: 10 seconds, 540x960)
#
# Starts the game in the endless scene, lets it settle for 3 seconds (clips are made in the
# background then), and reads the process's user and system time (every thread, the
# renderer's included) over the next SECONDS. Prints the share of one core, against the
# target of 30%. Nothing moves the finger, so the run goes on as a player who let go would
# see it: the balloon climbs, the hazards come, the loss panel may open.
set -eu
cd "$(dirname "$0")/.."
SECONDS_MEASURED="${1:-10}"
SIZE="${2:-540x960}"
command -v Xvfb >/dev/null 2>&1 || {
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends xvfb
}
[ -x build/default/updraft ] || { scripts/install-deps.sh && cmake --preset default && cmake --build --preset default -j8; }

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x2048x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT INT TERM
sleep 1

DISPLAY=":$display" SDL_AUDIODRIVER=dummy build/default/updraft --window "$SIZE" --scene Endless \
  --data-dir "$data" >/dev/null 2>&1 &
game=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
t0=$(ticks)
sleep "$SECONDS_MEASURED"
t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v d="$((t1 - t0))" -v hz="$hz" -v s="$SECONDS_MEASURED" -v size="$SIZE" 'BEGIN {
  pct = 100 * d / hz / s
  printf "window CPU during an endless run at %s, 45 fps, under Xvfb: %.1f%% of one core (target 30%%: %.2f of it)\n", size, pct, pct / 30
}'
