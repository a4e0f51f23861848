#!/usr/bin/env bash
# Installs what the browser tests need: Debian's Chromium, Node.js and npm, and puppeteer-core at
# the version pinned in tests/web/package-lock.json (npm ci; it downloads no browser of its own).
# Quick when everything is already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/packages.sh"

missing=()
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
tv_apt_install setup-web-tests ${missing[@]+"${missing[@]}"}

web="$root/tests/web"
stamp="$web/node_modules/.package-lock.json"
# npm ci only when the lock file is newer than what is installed.
if [ ! -f "$stamp" ] || [ "$web/package-lock.json" -nt "$stamp" ]; then
  echo "setup-web-tests: npm ci in tests/web"
  # No browser download, no install scripts: the tests drive /usr/bin/chromium.
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
