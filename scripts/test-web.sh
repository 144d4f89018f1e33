#!/bin/sh
# Builds the browser page (scripts/build-web.sh) and plays it in headless Chromium as a phone
# (tests/web/play.mjs): touch, saved progress across a reload and a closed tab, the frame rate;
# the frames' sharpness and smoothness (sharp-smooth.mjs) and the benchmark's visit (measure.mjs);
# then as the phone's app (tests/web/app.mjs): installable, offline, a new build taking over,
# the first frame on a phone line.
# Installs what a fresh Debian machine lacks: Debian's chromium, and playwright-core from npm at
# the version its lock file pins (it drives the installed chromium; it downloads no browser).
# Screenshots and figures go to build/web/test-shots/.
#
#   scripts/test-web.sh [--no-build] [play.mjs options...]   (app.mjs takes --web and --chromium)
set -eu
cd "$(dirname "$0")/.."

build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
missing=""
for p in chromium nodejs npm python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# A node and npm from elsewhere (not Debian's packages) serve as well.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=$(echo "$missing" | sed 's/ nodejs//; s/ npm//')
fi
if [ -n "$missing" ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

# npm ci only when the installed playwright-core is not the locked one.
if ! (cd tests/web && node -e '
  const lock = require("./package-lock.json").packages["node_modules/playwright-core"].version;
  process.exit(require("./node_modules/playwright-core/package.json").version === lock ? 0 : 1);
' 2>/dev/null); then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

[ "$build" -eq 1 ] && scripts/build-web.sh
rc=0
# Replays: a run flown headless by the desktop runner plays in the page to the same end.
if [ -x build/default/updraft ]; then
  replays="$(mktemp -d)"
  printf '5 press 540 1500\n20 drag 700 1400\n60 drag 300 1450\n100 drag 600 1500\n140 release\n' \
    >"$replays/fly.txt"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build/default/updraft --headless --scene Endless \
    --seed 9 --frames 1200 --input "$replays/fly.txt" --data-dir "$replays/data" >/dev/null
  node tests/web/replay.mjs "$replays/data/best.replay" --runner build/default/updraft "$@" || rc=1
  rm -rf "$replays"
fi
node tests/web/play.mjs "$@" || rc=1
# Sharpness and smoothness of the frames, in a browser of their own.
node tests/web/sharp-smooth.mjs "$@" || rc=1
# The benchmark's visit (?measure=heavy) keeps saved progress as it was.
node tests/web/measure.mjs "$@" || rc=1
# The options app.mjs shares with play.mjs, passed on.
app_args=""
while [ $# -gt 1 ]; do
  case "$1" in
    --web | --chromium) app_args="$app_args $1 $2" ;;
  esac
  shift
done
# shellcheck disable=SC2086
node tests/web/app.mjs $app_args || rc=1
exit $rc
