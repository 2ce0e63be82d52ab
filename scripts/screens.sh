#!/usr/bin/env bash
# The layout checker: builds the game, walks every screen and panel offscreen at seven window
# sizes, writes a PNG of each into OUT, prints every broken layout rule and exits 1 if there is
# one. Usage: scripts/screens.sh OUT
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/screens.sh OUT" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFURROW_TESTS=OFF -DFURROW_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target furrow
game="$root/build/release/furrow"

sizes=(1280x720 1920x1080 800x600 2340x1080 720x1280 540x1170 390x844)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Each size is its own fresh player (its own data folder); four run side by side.
pids=()
for size in "${sizes[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
  ( "$game" --offscreen --size "$size" --data-dir "$work/$size" --screens "$out" \
      >"$work/$size.out" 2>"$work/$size.err"
    echo $? >"$work/$size.rc" ) &
  pids+=($!)
done
wait "${pids[@]}"

status=0
for size in "${sizes[@]}"; do
  rc="$(cat "$work/$size.rc")"
  cat "$work/$size.out"
  if [ "$rc" != 0 ]; then
    status=1
    if ! grep -q "broken rules" "$work/$size.out"; then
      echo "$size: the game stopped with status $rc" >&2
      tail -5 "$work/$size.err" >&2
    fi
  fi
done
echo "pictures in $out: $(find "$out" -name '*.png' | wc -l)"
exit "$status"
