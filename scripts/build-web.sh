#!/usr/bin/env bash
# Builds the game for the browser: SDL2, SDL2_image, FreeType, SDL2_ttf, SDL2_mixer and Box2D from
# the Debian sources of the versions the desktop links (scripts/setup-web.sh), compiled with emcc
# into a cache, then the game into build-web/ with its index.html.
#
#   TV_WEB_DEPS=/path  the library cache (default build-web/deps); a library is rebuilt only when its
#                      source version, its flags or a library it builds on changed
#   TV_WEB_OUT=/path   where the page and the game's build go (default build-web)
#   TV_WEB_JOBS=N      parallel jobs (default 3)
#   TV_WEB_BUILD_TYPE  the game's CMake build type (default Release)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${TV_WEB_OUT:-$root/build-web}"
deps="${TV_WEB_DEPS:-$out/deps}"
src="${TV_WEB_SRC:-$out/src}"
jobs="${TV_WEB_JOBS:-3}"
build_type="${TV_WEB_BUILD_TYPE:-Release}"
prefix="$deps/prefix"

TV_WEB_SRC="$src" "$root/scripts/setup-web.sh"

# emcc's JavaScript passes need Debian's node-acorn, which a node from outside Debian does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Flags every library is compiled with; part of each stamp, so changing them rebuilds.
lib_cflags="-O2"
lib_cxxflags="-O2 -fexceptions"

mkdir -p "$deps/stamps" "$deps/build" "$prefix/include"

# build_lib NAME KEY-EXTRA CMAKE-ARGS...: configures, builds and installs build-web/src/NAME unless
# its stamp already records the same source version, flags and arguments.
declare -A keys
build_lib() {
  local name="$1" extra="$2"
  shift 2
  local key
  key="$(cat "$src/$name.version")|$lib_cflags|$lib_cxxflags|$extra|$*"
  key="$(printf '%s' "$key" | sha256sum | cut -d' ' -f1)"
  keys[$name]="$key"
  local stamp="$deps/stamps/$name"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    return 0
  fi
  echo "build-web: building $name $(cat "$src/$name.version")"
  local start=$SECONDS
  rm -f "$stamp"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src/$name" -B "$deps/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$lib_cflags" -DCMAKE_CXX_FLAGS="$lib_cxxflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -40 "$deps/build/$name.log" >&2; echo "build-web: configuring $name failed (log: $deps/build/$name.log)" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 ||
    { tail -40 "$deps/build/$name.log" >&2; echo "build-web: building $name failed (log: $deps/build/$name.log)" >&2; exit 1; }
  echo "$key" >"$stamp"
  echo "build-web: $name built in $((SECONDS - start)) s"
}

build_lib libsdl2 "" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
build_lib freetype "" \
  -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
build_lib libsdl2-image "${keys[libsdl2]}" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build_lib libsdl2-ttf "${keys[libsdl2]} ${keys[freetype]}" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
build_lib libsdl2-mixer "${keys[libsdl2]}" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
build_lib box2d "" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# Header-only libraries come from the same Debian packages as the desktop's, copied so that the
# browser build never sees /usr/include (glibc's headers would shadow emscripten's libc).
for d in glm nlohmann spdlog fmt CLI; do
  rm -rf "$prefix/include/$d"
  cp -r "/usr/include/$d" "$prefix/include/$d"
done

# The game itself: tests, benchmarks and tools stay on the desktop.
game="$out/game"
start=$SECONDS
cmake -S "$root" -B "$game" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WebToolchain.cmake" -DTV_WEB_DEPS="$deps" \
  -DCMAKE_BUILD_TYPE="$build_type" -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF \
  -DTV_WEB_SITE_DIR="$out" >"$out/game-configure.log" 2>&1 ||
  { cat "$out/game-configure.log" >&2; echo "build-web: configuring the game failed" >&2; exit 1; }
cmake --build "$game" -j "$jobs"
echo "build-web: the game built in $((SECONDS - start)) s; serve $out, for example:"
echo "  python3 -m http.server --bind 127.0.0.1 8000 -d $out"
