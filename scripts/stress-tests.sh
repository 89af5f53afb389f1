#!/usr/bin/env bash
# Runs the whole suite RUNS times (default 20) while every core is also kept
# busy, and reports each test that failed in any run, with how often.
# --sanitize runs the sanitizer build instead. Builds first, like test.sh.
#   scripts/stress-tests.sh [--sanitize] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

build_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_args+=(--sanitize)
  shift
fi
runs=${1:-20}
cores=$(nproc 2>/dev/null || echo 4)

build_dir=$(scripts/build.sh "${build_args[@]}" | tail -n 1)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy

# One spinning process per core, for as long as the runs take.
load=()
for _ in $(seq "$cores"); do
  (while :; do :; done) &
  load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT

failures=$(mktemp)
start=$(date +%s)
for run in $(seq "$runs"); do
  log=$(mktemp)
  if ctest --test-dir "$build_dir" -j "$cores" >"$log" 2>&1; then
    echo "run $run/$runs: passed"
  else
    echo "run $run/$runs: FAILED"
    sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed -E 's/^\s+[0-9]+ - //' >>"$failures"
  fi
  rm -f "$log"
done
echo "$runs runs in $(( $(date +%s) - start )) s with $cores busy cores"
if [ -s "$failures" ]; then
  echo "tests that failed (times):"
  sort "$failures" | uniq -c | sort -rn
  rm -f "$failures"
  exit 1
fi
rm -f "$failures"
echo "no test failed"
