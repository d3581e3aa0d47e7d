#!/usr/bin/env bash
# The browser build in one command: sets up, builds SDL and its helpers with emcc from Debian's own
# source packages, builds the game against them, and serves the page on 127.0.0.1.
#   bash tools/web.sh            build and serve (PORT=8080 by default)
#   bash tools/web.sh --build    build only
# Safe to run again: the libraries are kept under build-web/libs, by package version.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
WEB=${WEB_DIR:-$ROOT/build-web}
PORT=${PORT:-8080}
JOBS=${JOBS:-3}
mode=${1:-serve}

packages=(emscripten dpkg-dev chromium nodejs vorbis-tools python3-fonttools)
source tools/debs.sh
mapfile -t missing < <(missing_debs "${packages[@]}")
install_debs web "${missing[@]}"

# The native build bakes the art and the sounds the page packages.
[ -f "$ROOT/build/assets/pictures.json" ] || bash tools/setup.sh

# Debian's emscripten finds acorn only through NODE_PATH; its cache is frozen, so no port may be asked for.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

# Source packages come through a sources list of our own: the system's lists stay as they are.
APT=$WEB/apt
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/src"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$APT/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$APT/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o Debug::NoLocking=1)
[ -n "$(ls "$APT/lists" 2>/dev/null | grep Sources)" ] || apt-get "${apt_opts[@]}" update

# Unpacks a source package (once) and prints its folder.
source_of() {
  local pkg=$1 ver dir
  ver=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')
  dir=$APT/src/$pkg-$ver
  if [ ! -d "$dir" ]; then
    (cd "$APT/src" && apt-get "${apt_opts[@]}" source --download-only "$pkg" >&2 &&
      dpkg-source --no-check -x "${pkg}_${ver#*:}.dsc" "$dir" >&2)
  fi
  echo "$dir"
}

LIBS=$WEB/libs
# A library is built once per source version (and per version of the recipe below).
RECIPE=1
built() { [ -f "$LIBS/$1.stamp" ] && [ "$(cat "$LIBS/$1.stamp")" = "$2 $RECIPE" ]; }
stamp() { echo "$2 $RECIPE" >"$LIBS/$1.stamp"; }
mkdir -p "$LIBS/include" "$LIBS/lib"
CFLAGS=(-O2 -I"$LIBS/include" -I"$LIBS/include/SDL2")

# Compiles the C (or C++) files given into lib$1.a.
archive() {
  local name=$1 obj=$WEB/obj/$1
  shift
  rm -rf "$obj" && mkdir -p "$obj"
  local pids=() i=0
  for f in "$@"; do
    case $f in
      -*) continue ;;
    esac
    i=$((i + 1))
    local cc=emcc
    [[ $f == *.cc ]] && cc=em++
    $cc "${CFLAGS[@]}" "${EXTRA[@]}" -c "$f" -o "$obj/$i.o" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$JOBS" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
  for p in "${pids[@]}"; do wait "$p"; done
  rm -f "$LIBS/lib/lib$name.a"
  emar rcs "$LIBS/lib/lib$name.a" "$obj"/*.o
}

# SDL itself has an emscripten port in its own build files.
src=$(source_of libsdl2)
if ! built sdl2 "$src"; then
  echo "web: building SDL2 from $src" >&2
  rm -rf "$WEB/sdl2-build"
  emcmake cmake -S "$src" -B "$WEB/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$LIBS" >/dev/null
  cmake --build "$WEB/sdl2-build" --parallel "$JOBS" >/dev/null
  cmake --install "$WEB/sdl2-build" >/dev/null
  stamp sdl2 "$src"
fi

src=$(source_of lz4)
if ! built lz4 "$src"; then
  echo "web: building lz4 from $src" >&2
  EXTRA=()
  archive lz4 "$src/lib/lz4.c"
  cp "$src/lib/lz4.h" "$LIBS/include/"
  stamp lz4 "$src"
fi

# zlib and libpng, for the colour emoji: PNG pictures inside the face, drawn by FreeType.
src=$(source_of zlib)
if ! built zlib "$src"; then
  echo "web: building zlib from $src" >&2
  EXTRA=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
  archive z "$src"/*.c
  cp "$src/zlib.h" "$src/zconf.h" "$LIBS/include/"
  stamp zlib "$src"
fi

src=$(source_of libpng1.6)
if ! built libpng "$src"; then
  echo "web: building libpng from $src" >&2
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  EXTRA=(-DPNG_ARM_NEON_OPT=0)
  archive png $(ls "$src"/png*.c | grep -v -e pngtest -e pngpriv)
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$LIBS/include/"
  stamp libpng "$src"
fi

# FreeType with PNG and no other optional helpers: the other fonts the page ships are plain outlines.
src=$(source_of freetype)
if ! built freetype "$src png"; then
  echo "web: building FreeType from $src" >&2
  rm -rf "$WEB/freetype-build"
  emcmake cmake -S "$src" -B "$WEB/freetype-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DPNG_LIBRARY="$LIBS/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$LIBS/include" \
    -DZLIB_LIBRARY="$LIBS/lib/libz.a" -DZLIB_INCLUDE_DIR="$LIBS/include" \
    -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$LIBS" >/dev/null
  cmake --build "$WEB/freetype-build" --parallel "$JOBS" >/dev/null
  cmake --install "$WEB/freetype-build" >/dev/null
  stamp freetype "$src png"
fi

# HarfBuzz shapes the right-to-left names, as it does natively; its one-file build suits emcc.
src=$(source_of harfbuzz)
if ! built harfbuzz "$src"; then
  echo "web: building HarfBuzz from $src" >&2
  EXTRA=(-I"$LIBS/include/freetype2" -DHAVE_FREETYPE=1 -DHB_NO_MT -fno-exceptions -std=c++11)
  archive harfbuzz "$src/src/harfbuzz.cc"
  mkdir -p "$LIBS/include/harfbuzz"
  cp "$src"/src/hb*.h "$LIBS/include/harfbuzz/"
  stamp harfbuzz "$src"
fi

# SDL_image: PNG through its built-in stb_image (reading) and miniz (writing).
src=$(source_of libsdl2-image)
if ! built sdl2_image "$src"; then
  echo "web: building SDL2_image from $src" >&2
  EXTRA=(-DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_USE_COMMON_BACKEND)
  archive SDL2_image "$src"/IMG*.c
  cp "$src/SDL_image.h" "$LIBS/include/SDL2/"
  stamp sdl2_image "$src"
fi

# SDL_mixer: WAV, and Ogg Vorbis through its built-in stb_vorbis.
src=$(source_of libsdl2-mixer)
if ! built sdl2_mixer "$src"; then
  echo "web: building SDL2_mixer from $src" >&2
  EXTRA=(-I"$src/include" -I"$src/src" -I"$src/src/codecs" -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB)
  archive SDL2_mixer "$src"/src/*.c "$src/src/codecs/music_wav.c" "$src/src/codecs/music_ogg_stb.c" \
    "$src/src/codecs/load_aiff.c" "$src/src/codecs/load_voc.c" "$src/src/codecs/mp3utils.c"
  cp "$src/include/SDL_mixer.h" "$LIBS/include/SDL2/"
  stamp sdl2_mixer "$src"
fi

src=$(source_of libsdl2-ttf)
if ! built sdl2_ttf "$src"; then
  echo "web: building SDL2_ttf from $src" >&2
  EXTRA=(-I"$LIBS/include/freetype2" -I"$LIBS/include/harfbuzz" -DTTF_USE_HARFBUZZ=1)
  archive SDL2_ttf "$src/SDL_ttf.c"
  cp "$src/SDL_ttf.h" "$LIBS/include/SDL2/"
  stamp sdl2_ttf "$src"
fi

# The assets in two parts, at the stage's size, the sounds as Ogg Vorbis.
/usr/bin/python3 tools/web_assets.py "$ROOT/build/assets" "$WEB/assets"

# The game, with the same sources as the native build.
emcmake cmake -S "$ROOT" -B "$WEB/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
  -DVELMORA_WEB_LIBS="$LIBS" -DVELMORA_WEB_ASSETS="$WEB/assets" >/dev/null
cmake --build "$WEB/game" --parallel "$JOBS"

[ "$mode" = "--build" ] && exit 0
exec node "$ROOT/web/serve.mjs" "$WEB/game/page" "$PORT"
