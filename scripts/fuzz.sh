#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer (needs clang).
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
# Builds build-fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs each target (all of them at once, one per core) for SECONDS
# (default 60) on its growing corpus build-fuzz/corpus/TARGET, started from the
# seeds and the kept findings. A crash, leak, hang or sanitizer report is
# written to fuzz-findings/TARGET/; the script then fails.
# A finding becomes a regression case when its file is copied to
# fuzz/regressions/TARGET/ (every test run replays that folder).
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
build_dir=build-fuzz
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang++"; exit 2; }

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DSL_FUZZ=ON -DSL_BUILD_TESTS=OFF -DSL_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for source in fuzz/targets/*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$target" = all ] || [ "$target" = "$name" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target named $target"; exit 2; }
cmake --build "$build_dir" -j "${SL_JOBS:-$(nproc)}" --target fuzz_seed_corpora "${targets[@]/#/fuzz_}" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
logs=$(mktemp -d)
run_one() {
  local name=$1 corpus=$build_dir/corpus/$1 findings=fuzz-findings/$1
  mkdir -p "$corpus" "$findings"
  local extra=()
  [ -f "fuzz/dict/$name.dict" ] && extra+=(-dict="fuzz/dict/$name.dict")
  [ -d "fuzz/regressions/$name" ] && extra+=("fuzz/regressions/$name")
  "$build_dir/fuzz/fuzz_$name" "$corpus" "$build_dir/fuzz-seeds/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${extra[@]}" >"$logs/$name.log" 2>&1
}
status=0
pids=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FOUND; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || echo 0)
  printf '%-16s %-6s %10s executions in %s s\n' "$name" "$result" "$runs" "$seconds"
  [ "$result" = ok ] || tail -40 "$logs/$name.log"
done
rm -rf "$logs"
find fuzz-findings -type d -empty -delete 2>/dev/null || true
exit $status
