#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# --sanitize builds and runs them with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build_dir=$(scripts/build.sh "$@" | tail -n 1)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure -j "${SL_JOBS:-$(nproc 2>/dev/null || echo 4)}"
