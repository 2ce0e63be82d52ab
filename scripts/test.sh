#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and warnings as errors, runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DFURROW_SANITIZE=ON -DFURROW_WERROR=ON -DFURROW_BENCH=ON -DFURROW_UNITY=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build"
# The window backend's tests need a display; a virtual one stands in on machines without.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
# The software GL driver rasterises on the test's own thread: many tests run side by side
# anyway, and the leak checker, which stops every thread at exit, has crashed on driver
# threads still winding down on a loaded machine. A test that fails is run once more, so such
# a crash of the checker after a passing test does not fail the run; a real fault fails twice.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
"${run[@]}" ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
# The bots play every shipped level through the real input path. Under the sanitizers that
# takes many minutes, so they run on an optimised build of the game alone.
rel="$root/build/rel"
cmake -S "$root" -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURROW_TESTS=OFF \
  -DFURROW_BENCH=OFF -DFURROW_UNITY=ON >/dev/null
cmake --build "$rel" --target furrow
play="$(mktemp -d)"
trap 'rm -rf "$play"' EXIT
for mode in harvest farm; do
  if ! "$rel/furrow" --headless --autoplay "$mode" --data-dir "$play/$mode" >"$play/$mode.log" 2>&1
  then
    tail -n 20 "$play/$mode.log"
    exit 1
  fi
  grep '^autoplay' "$play/$mode.log"
done
# The farm bot once more, knowing only what is drawn: the waypoint marker, the task card, the
# progress bar, the buttons on screen and what the camera shows.
if ! "$rel/furrow" --headless --autoplay farm --by-sight --data-dir "$play/sight" \
  >"$play/sight.log" 2>&1; then
  tail -n 20 "$play/sight.log"
  exit 1
fi
grep '^farm mode\|^autoplay' "$play/sight.log" | sed 's/^/by sight: /'
# A short bounded run of each fuzz target when clang is there; scripts/fuzz.sh runs them longer.
if command -v clang++ >/dev/null 2>&1; then
  "$root/scripts/fuzz.sh" "${FURROW_FUZZ_SECONDS:-15}"
fi
