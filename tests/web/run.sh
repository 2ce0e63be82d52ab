#!/usr/bin/env bash
# CTest's browser test: builds the page (incremental after the first time) and plays it.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v emcc >/dev/null 2>&1; then
  echo "SKIPPED: emscripten is not installed (scripts/web_deps.sh installs it)"
  exit 77
fi
# The libraries' source packages are fetched once and kept out of the clone, so a fresh
# checkout on the same machine builds warm.
export FURROW_WEB_DEPS="${FURROW_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/furrow/web-deps}"
"$root/scripts/web_deps.sh" || { echo "FAIL: scripts/web_deps.sh could not fetch what the page needs"; exit 1; }
out="${FURROW_WEB_OUT:-$root/build/web}"
start=$(date +%s)
"$root/scripts/web.sh" || { echo "FAIL: scripts/web.sh could not build the page"; exit 1; }
echo "page built in $(( $(date +%s) - start )) s"
exec python3 "$root/tests/web/browser_test.py" "$out" ${FURROW_WEB_SHOTS:+--shots "$FURROW_WEB_SHOTS"}
