#!/usr/bin/env bash
# Sets up, checks the format, builds and runs every test: a normal build, then an address+undefined
# sanitizer build, then each fuzz target of tools/fuzz for a few seconds (TV_FUZZ_SECONDS, 3), then
# the short form of the browser tests (the web build in headless Chromium; TV_WEB=0 leaves it out,
# scripts/test-web.sh runs the whole set).
# With TV_TIDY=1 it also runs clang-tidy over src/ (scripts/tidy.sh; about 17 CPU-minutes, so it is
# not part of every run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy

./scripts/format.sh --check

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
if [ "${TV_TIDY:-0}" = 1 ]; then
  ./scripts/tidy.sh build
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON -DTV_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

./tools/fuzz/run.sh "${TV_FUZZ_SECONDS:-3}"

if [ "${TV_WEB:-1}" = 1 ]; then
  TV_WEB_JOBS="$jobs" ./scripts/test-web.sh --short
fi
