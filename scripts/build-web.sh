#!/bin/sh
# Builds the game for phones' browsers into build/web/ (index.html, updraft.js, updraft.wasm,
# updraft.data; the home-screen app's manifest, icons, service worker and build.json; .gz and
# .br beside each file that compresses). Installs what a fresh Debian machine lacks (Debian's
# emscripten and the source packages of the libraries), builds those libraries for the browser once into
# build/web-deps/ (later runs reuse them and take seconds), then builds the game.
#
#   scripts/build-web.sh            build (libraries only when missing or their options changed)
#   scripts/build-web.sh --clean    forget the built libraries and the game build first
#   scripts/build-web.sh --profiling  the game with its function names, for a profiler
#                                     (bench/web_fps.mjs --profile), into build/web-profiling/
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DEPS="$ROOT/build/web-deps"
SRC="$DEPS/src"
PREFIX="$DEPS/prefix"
STAMPS="$DEPS/stamps"
GAME_BUILD="$ROOT/build/web-cmake"
OUT="$ROOT/build/web"
JOBS=$(nproc)
PROFILING=0
GAME_FLAGS=""

if [ "${1:-}" = "--clean" ]; then
  rm -rf "$DEPS" "$GAME_BUILD" "$OUT"
elif [ "${1:-}" = "--profiling" ]; then
  PROFILING=1
  GAME_BUILD="$ROOT/build/web-cmake-profiling"
  OUT="$ROOT/build/web-profiling"
  GAME_FLAGS="-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs"
elif [ $# -gt 0 ]; then
  echo "usage: scripts/build-web.sh [--clean | --profiling]" >&2
  exit 2
fi

log() { printf '[build-web %s] %s\n' "$(date +%H:%M:%S)" "$*"; }
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# ---- Packages ---------------------------------------------------------------------------
# emscripten: the compiler; dpkg-dev: unpacks source packages; tcl: SQLite's generator of its
# single-file source; fonts and the json headers are packed or compiled into the page.
PACKAGES="emscripten dpkg-dev cmake ninja-build make gcc tcl gzip fonts-dejavu-core nlohmann-json3-dev"
# fonttools cuts the font to the game's characters; brotli compresses the files.
PACKAGES="$PACKAGES fonttools brotli"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  log "installing$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

# Debian's emcc needs Debian's node modules and a python it knows.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
# The system libraries emcc links come prebuilt in its cache; a user who cannot write there
# gets a private copy (emcc writes lock files and any library it builds on first use).
if [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="$DEPS/emcache"
  if [ ! -f "$EM_CACHE/.copied" ]; then
    log "copying emscripten's library cache (once)"
    rm -rf "$EM_CACHE"
    mkdir -p "$DEPS"
    cp -a /usr/share/emscripten/cache "$EM_CACHE"
    touch "$EM_CACHE/.copied"
  fi
fi

# ---- Library sources --------------------------------------------------------------------
SOURCE_PACKAGES="libsdl2 libsdl2-ttf libsdl2-mixer freetype box2d sqlite3"
mkdir -p "$SRC" "$PREFIX" "$STAMPS"

# The folder apt-get source unpacked a package into (its name starts with the package's).
src_dir() {
  for d in "$SRC/$1"-[0-9]*; do
    [ -d "$d" ] && { echo "$d"; return; }
  done
  echo ""
}

need_sources=""
for p in $SOURCE_PACKAGES; do
  [ -n "$(src_dir "$p")" ] || need_sources="$need_sources $p"
done
if [ -n "$need_sources" ]; then
  if ! apt-cache showsrc libsdl2 >/dev/null 2>&1 || [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
    log "adding a deb-src entry beside Debian's binary one"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/updraft-deb-src.sources >/dev/null
    else
      # The one-line format: each "deb" line again as "deb-src".
      grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/updraft-deb-src.list >/dev/null
    fi
    $SUDO apt-get update
  fi
  log "fetching sources:$need_sources"
  # (As root apt notes that it downloads unsandboxed: harmless here.)
  (cd "$SRC" && apt-get source -qq $need_sources)
fi

# ---- Building a library once ------------------------------------------------------------
# A library is rebuilt only when its stamp (the options it was built with) differs.
COMMON_CMAKE="-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX=$PREFIX
  -DCMAKE_PREFIX_PATH=$PREFIX -DCMAKE_FIND_ROOT_PATH=$PREFIX -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF"

built() { [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "$2" ]; }

# cmake_lib NAME SOURCE_DIR OPTIONS...: configures, builds and installs into the prefix.
cmake_lib() {
  name=$1 dir=$2
  shift 2
  stamp="$(basename "$dir") $*"
  if built "$name" "$stamp"; then
    log "$name: up to date"
    return
  fi
  log "$name: configuring and building"
  rm -rf "$DEPS/build/$name"
  # shellcheck disable=SC2086
  emcmake cmake -S "$dir" -B "$DEPS/build/$name" $COMMON_CMAKE "$@" >"$DEPS/$name.log" 2>&1 &&
    cmake --build "$DEPS/build/$name" -j "$JOBS" >>"$DEPS/$name.log" 2>&1 &&
    cmake --install "$DEPS/build/$name" >>"$DEPS/$name.log" 2>&1 || {
    echo "build-web: $name failed; the end of $DEPS/$name.log:" >&2
    tail -30 "$DEPS/$name.log" >&2
    return 1
  }
  echo "$stamp" >"$STAMPS/$name"
  log "$name: done"
}

build_sdl2() {
  # No threads: the page has no shared memory, and the game needs none.
  cmake_lib sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DCMAKE_BUILD_TYPE=Release
}

build_freetype() {
  cmake_lib freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
    -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
}

build_box2d() {
  # Physics steps every frame: built for speed, not size.
  cmake_lib box2d "$(src_dir box2d)" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release
}

# SQLite: its generator makes the single-file source with the host compiler, emcc compiles
# that into a static library with the header beside it.
build_sqlite() {
  dir=$(src_dir sqlite3)
  # No shared memory or threads in the page; the store uses a rollback journal there.
  flags="-Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0"
  stamp="$(basename "$dir") $flags"
  if built sqlite "$stamp"; then
    log "sqlite: up to date"
    return
  fi
  log "sqlite: generating and compiling"
  b="$DEPS/build/sqlite"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl >"$DEPS/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$DEPS/sqlite.log" 2>&1 &&
    emcc $flags -c sqlite3.c -o sqlite3.o >>"$DEPS/sqlite.log" 2>&1 &&
    emar rcs libsqlite3.a sqlite3.o) || {
    echo "build-web: sqlite failed; the end of $DEPS/sqlite.log:" >&2
    tail -30 "$DEPS/sqlite.log" >&2
    return 1
  }
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
  cp "$b/libsqlite3.a" "$PREFIX/lib/"
  echo "$stamp" >"$STAMPS/sqlite"
  log "sqlite: done"
}

build_ttf() {
  cmake_lib sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
}

# The mixer with every decoder off: the game synthesises its sounds and plays raw samples.
build_mixer() {
  cmake_lib sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= \
    -DSDL2MIXER_WAVE=OFF
}

# The json library is headers only: Debian's copy, with its CMake package, beside the others.
install_json() {
  if [ ! -f "$PREFIX/include/nlohmann/json.hpp" ] ||
    ! cmp -s /usr/include/nlohmann/json.hpp "$PREFIX/include/nlohmann/json.hpp"; then
    mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
    rm -rf "$PREFIX/include/nlohmann" "$PREFIX/share/cmake/nlohmann_json"
    cp -r /usr/include/nlohmann "$PREFIX/include/"
    cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  fi
}

start=$(date +%s)
# SDL2's configure is long and single-threaded: it runs beside the libraries that do not
# need it.
build_sdl2 &
sdl_job=$!
build_freetype
build_box2d
build_sqlite
install_json
wait "$sdl_job" || exit 1
build_ttf
build_mixer
log "libraries ready in $(($(date +%s) - start)) s"

# ---- The game ---------------------------------------------------------------------------
# The page carries the bold face cut to the characters the game can show (web-files.py).
FONT="$GAME_BUILD/font/DejaVuSans-Bold.ttf"
/usr/bin/python3 scripts/web-files.py font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$FONT"
log "game: configuring and building"
emcmake cmake -S "$ROOT" -B "$GAME_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DUPDRAFT_FONT_FILE="$FONT" \
  -DUPDRAFT_BUILD_TESTS=OFF -DUPDRAFT_BUILD_BENCH=OFF -DUPDRAFT_WEB_OUT="$OUT" $GAME_FLAGS \
  >"$DEPS/game-configure.log" 2>&1 || {
  tail -40 "$DEPS/game-configure.log" >&2
  exit 1
}
cmake --build "$GAME_BUILD" -j "$JOBS"
if [ "$PROFILING" -eq 1 ]; then
  # The page plays without the home-screen app's files (its worker is only asked for).
  log "done: $OUT (function names kept: not for serving)"
  exit 0
fi

# ---- The home-screen app ----------------------------------------------------------------
# Its icons are drawn by the desktop runner from the game's own art (built here if missing),
# then build.json names the build and its files' hashes for the service worker, and every file
# that compresses gets its .gz and .br.
if [ ! -f build/default/CMakeCache.txt ]; then
  log "icons: building the desktop runner"
  scripts/install-deps.sh
  cmake --preset default >/dev/null
fi
cmake --build --preset default --target updraft -j "$JOBS" >"$DEPS/runner-build.log" 2>&1 || {
  tail -40 "$DEPS/runner-build.log" >&2
  exit 1
}
mkdir -p "$OUT/icons"
build/default/updraft --app-icon any:192:"$OUT/icons/icon-192.png" \
  --app-icon any:512:"$OUT/icons/icon-512.png" \
  --app-icon maskable:512:"$OUT/icons/icon-maskable-512.png"
cp app/web/manifest.webmanifest "$OUT/manifest.webmanifest"
/usr/bin/python3 scripts/web-files.py stamp "$OUT"

wasm_raw=$(stat -c %s "$OUT/updraft.wasm")
total_raw=0
total_gz=0
total_br=0
for f in "$OUT"/index.html "$OUT"/updraft.js "$OUT"/updraft.wasm "$OUT"/updraft.data; do
  total_raw=$((total_raw + $(stat -c %s "$f")))
  total_gz=$((total_gz + $(stat -c %s "$f.gz")))
  if [ -f "$f.br" ]; then total_br=$((total_br + $(stat -c %s "$f.br"))); fi
done
log "built $OUT: wasm $wasm_raw bytes; page in all $total_raw bytes raw, $total_gz gzip, $total_br brotli"
log "done in $(($(date +%s) - start)) s"
