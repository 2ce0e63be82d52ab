#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFURROW_TESTS=OFF -DFURROW_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target furrow
exec "$root/build/release/furrow" "$@"
