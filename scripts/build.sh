#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  flags+=(-DSL_SANITIZE=ON -DSL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
jobs=${SL_JOBS:-$(nproc 2>/dev/null || echo 4)}

cmake -S . -B "$build_dir" "${flags[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs"
echo "$build_dir"
