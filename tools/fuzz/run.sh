#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (address and undefined-behaviour sanitizers) in
# build-fuzz and runs each in turn on a corpus seeded from assets/ and the tests' fixtures.
#   tools/fuzz/run.sh [seconds per target, default 3] [parallel jobs per target, default 1] [target...]
# A crash, leak, hang or sanitizer report stops the run with a non-zero exit; the input is kept as
# build-fuzz/crashes/<target>-crash-<hash>. Inputs tried per target are printed at the end.
# TV_FUZZ_NO_BUILD=1 skips the build, for several runs side by side over one build.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-3}
jobs=${2:-1}
shift $(($# > 2 ? 2 : $#))
all=(fuzz_settings fuzz_project_settings fuzz_anim fuzz_sprite_meta fuzz_prefab fuzz_scene fuzz_command_line fuzz_remote_switches)
targets=("${@:-${all[@]}}")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
build=$PWD/build-fuzz

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ "${TV_FUZZ_NO_BUILD:-0}" != 1 ]; then  # set by runs in parallel over one build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTV_FUZZ=ON -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${TV_FUZZ_BUILD_JOBS:-6}" --target "${targets[@]}" >/dev/null
fi

copy() {  # copy <pattern> <dir>: every shipped file of that name, numbered (names repeat)
  local i=0 f
  while IFS= read -r -d '' f; do cp "$f" "$2/$((i++))-${f##*/}"; done < <(find assets -name "$1" -print0)
}

seed() {  # seed <target> <dir>: the shipped files (and fixtures) the parser reads
  local dir=$2
  case $1 in
    fuzz_prefab) copy '*.prefab.json' "$dir" ;;
    fuzz_scene) copy '*.scene.json' "$dir" ;;
    fuzz_anim) copy '*.anim.json' "$dir" ;;
    fuzz_sprite_meta)
      copy '*.meta.json' "$dir"
      printf '{"pixelsPerUnit": 100, "pivot": [0.5, 0], "border": [4, 4, 4, 4]}' >"$dir/meta" ;;
    fuzz_project_settings) cp assets/ProjectSettings.json "$dir/" ;;
    fuzz_settings)
      printf '{"ActiveLevel": 3, "PlayerName": "Player1", "PlayerExp": 1200, "Slot1": "Soldier_Type1"}' >"$dir/plain"
      printf '{"ActiveLevel": 57.0, "PlayerExp": 3000000000, "PlayerName": null}' >"$dir/mistyped" ;;
    fuzz_remote_switches)
      cp tools/fuzz/seeds/remote_switches/* "$dir/" ;;
    fuzz_command_line)
      printf -- '--headless\0--seed\0007\0--autoplay\0--seconds\000400' >"$dir/headless"
      printf -- '--set\0ActiveLevel=6\0--set\0Slot1=Soldier_Type1\0--size\0001280x720' >"$dir/set"
      printf -- '--frames\00010\0--data-dir\0/tmp/x\0--screenshot\0out.png' >"$dir/shot" ;;
  esac
}

status=0
summary=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t seeds=$build/seeds/$t
  rm -rf "$seeds" && mkdir -p "$corpus" "$seeds" "$build/crashes" "$build/logs/$t"
  seed "$t" "$seeds"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -close_fd_mask=1
        -artifact_prefix="$build/crashes/$t-" "$corpus" "$seeds")
  rm -f "$build/logs/$t"/*.log
  if [ "$jobs" -gt 1 ]; then
    (cd "$build/logs/$t" && ASAN_OPTIONS=detect_leaks=1 "$build/tools/fuzz/$t" -jobs="$jobs" -workers="$jobs" \
      "${args[@]}" >/dev/null 2>&1) || status=1
    log=$(cat "$build/logs/$t"/fuzz-*.log)
  else
    log=$(ASAN_OPTIONS=detect_leaks=1 "$build/tools/fuzz/$t" "${args[@]}" 2>&1) || { status=1; echo "$log" | tail -40; }
  fi
  runs=$(echo "$log" | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | paste -sd+ | bc)
  summary+=("$(printf '%-22s %12s inputs' "$t" "${runs:-0}")")
  if echo "$log" | grep -q "ERROR: \|SUMMARY: \|deadly signal"; then status=1; echo "$log" | grep -B5 -A30 "ERROR: " | head -60; fi
done
printf '%s\n' "${summary[@]}"
exit $status
