#!/usr/bin/env bash
# Runs clang-tidy with the root's .clang-tidy over every source of src/, against a configured build
# folder's compile_commands.json (default: build). Fails on any finding.
#   scripts/tidy.sh [build-folder] [-fix]
# It takes about 15 CPU-minutes, so the test command runs it only when TV_TIDY=1.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
[ -n "$runner" ] || { echo "tidy: run-clang-tidy is not installed (scripts/setup.sh installs clang-tidy)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json; configure a build there first" >&2; exit 1; }
# The build passes GCC-only warning switches (-Wno-restrict) that clang does not know.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -p "$build" -j"$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option "$@" "$PWD/src/" >"$log" 2>&1; then
  grep -E 'error:|warning:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "tidy: findings above (fix them, or switch the check off in .clang-tidy saying why)" >&2
  exit 1
fi
echo "tidy: no findings"
