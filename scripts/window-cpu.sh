#!/bin/sh
# CPU of the game in a window, under a virtual X server (Xvfb).
#
#   scripts/window-cpu.sh [--seconds N] [--size WxH] [--present surface|texture|gpu]
#                         [endless|paused|still|touched|all]   (defaults: 10 s, 540x960, surface,
#                                                               all)
#
# endless: an endless run; nothing moves the finger, so the run goes on as a player who let
#          go would see it: the balloon climbs, the hazards come, the loss panel may open.
# paused:  the same run, paused two seconds in (its panel's buttons pulse and its title blinks).
# still:   the menu scene left alone (its sunburst turns, its name bobs, its buttons pulse;
#          after 3 s untouched it draws one frame in three).
# touched: the same menu with a finger held on its sky from the start: every frame drawn.
#
# Each starts the game, lets it settle for 3 seconds (clips are made in the background then),
# and reads the process's user and system time (every thread, the renderer's included) over
# the next N seconds, as a share of one core against the target of 30%. The game's own
# figures follow (--stats): frames per second, frames shown, rows sent to the screen.
set -eu
cd "$(dirname "$0")/.."
MEASURED=10
SIZE=540x960
PRESENT=surface
WHAT=all
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) MEASURED="$2"; shift 2 ;;
    --size) SIZE="$2"; shift 2 ;;
    --present) PRESENT="$2"; shift 2 ;;
    endless|paused|still|touched|all) WHAT="$1"; shift ;;
    *) echo "window-cpu.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null 2>&1 || {
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends xvfb
}
[ -x build/default/updraft ] || { scripts/install-deps.sh && cmake --preset default && cmake --build --preset default -j8; }

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x2048x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
sleep 1
echo "90 click Pause" >"$work/pause.txt"
w=${SIZE%x*}
echo "1 press $((w / 2)) 4" >"$work/finger.txt"  # held, never released

measure() {  # name, then the game's flags
  name="$1"
  shift
  rm -rf "$work/data"
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy build/default/updraft --window "$SIZE" \
    --present "$PRESENT" --data-dir "$work/data" --stats "$@" >"$work/out" 2>&1 &
  game=$!
  sleep 3
  t0=$(awk '{print $14 + $15}' "/proc/$game/stat")
  sleep "$MEASURED"
  t1=$(awk '{print $14 + $15}' "/proc/$game/stat")
  kill -TERM "$game"  # the window closes as if by its close button: the figures are printed
  wait "$game" || true
  game=""
  awk -v d="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$MEASURED" -v size="$SIZE" \
    -v name="$name" -v how="$PRESENT" 'BEGIN {
    pct = 100 * d / hz / s
    printf "%-8s %s, 45 fps, --present %s, under Xvfb: %5.1f%% of one core (target 30%%: %.2f of it)\n", name, size, how, pct, pct / 30
  }'
  grep '^frames:' "$work/out" | sed 's/^/         /' || true
}

case "$WHAT" in
  endless|all) measure endless --scene Endless ;;
esac
case "$WHAT" in
  paused|all) measure paused --scene Endless --input "$work/pause.txt" ;;
esac
case "$WHAT" in
  still|all) measure still --scene Menu ;;
esac
case "$WHAT" in
  touched|all) measure touched --scene Menu --input "$work/finger.txt" ;;
esac
