#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarvek-front
# Every real run starts in the loading scene, unless a scene is asked for.
case " $* " in *" --scene "*|*" --scene="*) ;; *) set -- --scene LoadingScene "$@" ;; esac
exec ./build/src/app/tarvek-front "$@"
