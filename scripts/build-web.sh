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
#   TV_WEB_WRITE_CHECKS=NAME
#                      after configuring library NAME, write its configure-check results to
#                      cmake/web/NAME-checks.cmake (see check_seed below)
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

mkdir -p "$out" "$deps/stamps" "$deps/build" "$prefix/include"

# One build at a time per cache: worktrees may share one through TV_WEB_DEPS.
exec 9>"$deps/.lock"
flock 9

# Libraries from another emscripten do not link with this one's: a new compiler empties the cache.
emcc_id="$(emcc --version | head -1)"
if [ -f "$deps/stamps/emcc" ] && [ "$(cat "$deps/stamps/emcc")" != "$emcc_id" ]; then
  echo "build-web: emscripten changed; rebuilding every library"
  rm -f "$deps/stamps/"*
fi
echo "$emcc_id" >"$deps/stamps/emcc"

# A library's configure checks each compile and link a test program with emcc, about 2 s apiece:
# SDL2's 160 take five minutes, four times its build. cmake/web/NAME-checks.cmake holds their
# results for one source version and one emcc (both named in the file); CMake skips a check whose
# result is already in its cache. The file is read only when both versions match, so a new
# compiler or source simply checks again.
check_seed() {
  local name="$1" seed="$root/cmake/web/$1-checks.cmake"
  [ -f "$seed" ] || return 0
  grep -qxF "# source: $(cat "$src/$name.version")" "$seed" && grep -qxF "# emcc: $emcc_id" "$seed" &&
    echo "$seed"
  return 0
}

write_check_seed() {
  local name="$1" cache="$deps/build/$1/CMakeCache.txt" seed="$root/cmake/web/$1-checks.cmake"
  mkdir -p "$root/cmake/web"
  {
    echo "# Configure-check results of $name under emscripten, read by scripts/build-web.sh so that a"
    echo "# fresh build does not compile and link a test program for each. Written by"
    echo "# TV_WEB_WRITE_CHECKS=$name scripts/build-web.sh; read only while both versions match."
    echo "# source: $(cat "$src/$name.version")"
    echo "# emcc: $emcc_id"
    grep -E '^(HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$cache" |
      sed -E 's/^([^:]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$seed"
  echo "build-web: wrote $seed"
}

# build_lib NAME KEY-EXTRA CMAKE-ARGS...: configures, builds and installs build-web/src/NAME unless
# its stamp already records the same source version, flags and arguments.
declare -A keys
build_lib() {
  local name="$1" extra="$2"
  shift 2
  local key seed seed_args=()
  seed="$(check_seed "$name")"
  [ -z "$seed" ] || seed_args=(-C "$seed")
  key="$(cat "$src/$name.version")|$lib_cflags|$lib_cxxflags|$extra|$*"
  [ -z "$seed" ] || key="$key|$(sha256sum <"$seed" | cut -d' ' -f1)"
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
  emcmake cmake "${seed_args[@]}" -S "$src/$name" -B "$deps/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$lib_cflags" -DCMAKE_CXX_FLAGS="$lib_cxxflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -40 "$deps/build/$name.log" >&2; echo "build-web: configuring $name failed (log: $deps/build/$name.log)" >&2; exit 1; }
  [ "${TV_WEB_WRITE_CHECKS:-}" != "$name" ] || write_check_seed "$name"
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
# Copied only when they differ, with their own times, so that a run with nothing new rebuilds nothing.
for d in glm nlohmann spdlog fmt CLI; do
  diff -rq "/usr/include/$d" "$prefix/include/$d" >/dev/null 2>&1 && continue
  rm -rf "${prefix:?}/include/$d"
  cp -a "/usr/include/$d" "$prefix/include/$d"
done

flock -u 9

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
