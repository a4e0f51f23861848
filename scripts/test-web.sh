#!/usr/bin/env bash
# Builds the game for the browser (scripts/build-web.sh) and runs its browser tests in Debian's
# headless Chromium (tests/web), served from 127.0.0.1.
#   scripts/test-web.sh            the whole set, then the figures (build-web/figures.json)
#   scripts/test-web.sh --short    the short form of scripts/test.sh: a few checks, one browser start
#   TV_WEB_NO_BUILD=1              test the build that is there
# Screenshots land in build-web/screenshots, each page's console in build-web/test-logs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
short=0
[ "${1:-}" = "--short" ] && short=1

"$root/scripts/setup-web-tests.sh"
[ "${TV_WEB_NO_BUILD:-0}" = 1 ] || "$root/scripts/build-web.sh"

cd "$root/tests/web"
export TV_WEB_BUILD="${TV_WEB_BUILD:-$root/build-web}"
if [ "$short" = 1 ]; then
  TV_WEB_SHORT=1 node run.mjs
else
  node run.mjs
  node figures.mjs
fi
