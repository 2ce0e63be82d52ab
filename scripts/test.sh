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
# threads still winding down on a loaded machine. Only a test whose failure is that crash of
# the checker itself (its own message, no failed assertion) is run once more; any other
# failure fails the run at once, so an intermittent fault cannot pass on a second try.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# Whether every test of the last CTest run that failed died only of the leak checker's own
# crash after passing (its message, no failed assertion).
only_checker_crashes() {
  local failed="$build/Testing/Temporary/LastTestsFailed.log" entry name
  [ -s "$failed" ] || return 1
  while IFS= read -r entry; do
    name="${entry#*:}"
    # The test's own section of the log: from its "Test: NAME" line to its end time.
    if ! awk -v n="$name" '
        index($0, " Test: " n) && substr($0, length($0) - length(n) + 1) == n { on = 1 }
        on && (index($0, "LeakSanitizer has encountered a fatal error") ||
               index($0, "Tracer caught signal")) { checker = 1 }
        on && index($0, "[  FAILED  ]") { assertion = 1 }
        on && index($0, "\"" n "\" end time") { exit }
        END { exit !(checker && !assertion) }' "$build/Testing/Temporary/LastTest.log"; then
      echo "test.sh: $name failed"
      return 1
    fi
  done <"$failed"
  sed 's/^[0-9]*:/  /' "$failed"
}
if ! "${run[@]}" ctest --output-on-failure -j "$(nproc)" "$@"; then
  only_checker_crashes || exit 1
  echo "test.sh: the leak checker crashed at exit after those tests passed; running them once more"
  if ! "${run[@]}" ctest --output-on-failure --rerun-failed; then
    # The checker's crash depends on how the process's memory happens to be laid out (the
    # driver's thread-local storage), so for some test it can repeat on every run. Such a test
    # runs a last time with the address and undefined-behaviour checks on and only the leak
    # scan off: its assertions and memory errors still fail the run.
    only_checker_crashes || exit 1
    echo "test.sh: the leak checker crashed again; running them with the leak scan off"
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "${run[@]}" ctest --output-on-failure --rerun-failed
  fi
fi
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
