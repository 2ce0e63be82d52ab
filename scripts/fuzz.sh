#!/usr/bin/env bash
# Builds the libFuzzer targets in tests/fuzz with clang and runs each one.
#   scripts/fuzz.sh [SECONDS]   each target for SECONDS (default 600), two at a time
# Seeds come from the shipped assets; what a run learns is kept in build/fuzz/corpus/, and a
# crashing input is left in build/fuzz/ as crash-*, with the run's exit code non-zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
build="$root/build/fuzz"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipping" >&2
  exit 0
fi
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja >/dev/null
# A target that stops building says why: the test command would otherwise end with no word.
if ! cmake --build "$build" -j "${FUZZ_JOBS:-2}" >"$build/build.log" 2>&1; then
  echo "fuzz: the fuzz targets did not build; see $build/build.log" >&2
  grep -m 20 -A 4 "error" "$build/build.log" >&2 || tail -n 30 "$build/build.log" >&2
  exit 1
fi

seed() {  # target -> seed folder
  local dir="$build/corpus/$1"
  mkdir -p "$dir"
  case "$1" in
    layout) cp "$root"/assets/harvest/layouts/*.txt "$dir"/ ;;
    asset_json) find "$root/assets" -name '*.json' -exec cp {} "$dir"/ \; ;;
    saved_model) printf '%s' '{"SelectedPlayer":1,"Cash":300,"CashLvl":2,"CashLvlLost":0,"Level":4}' >"$dir/model" ;;
    rich_text) printf '%s' 'Cut <color=#ff0000>all</color> <sprite=3> <b>crops</b>' >"$dir/text" ;;
    date_time) printf '%s' '2026/12/24 20:52:01' >"$dir/date" ;;
  esac
  echo "$dir"
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
run() {
  local t="$1" dir
  dir="$(seed "$t")"
  if ! (cd "$build" && "./fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=0 "$dir" >"$build/fuzz_$t.log" 2>&1); then
    echo "fuzz: $t FAILED; see $build/fuzz_$t.log" >&2
    tail -n 30 "$build/fuzz_$t.log" >&2
    return 1
  fi
  echo "fuzz: $t ran ${seconds}s, $(ls "$dir" | wc -l) inputs in its corpus"
}
pids=()
for t in layout asset_json saved_model rich_text date_time; do
  run "$t" &
  pids+=($!)
  # Two at a time.
  if [ "${#pids[@]}" -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit "$status"
