#!/usr/bin/env bash
# Installs what is missing, builds the engine and the demo game, and plays it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The build's progress stays on the terminal; its last line names the folder.
build_dir=$(scripts/build.sh | tee /dev/stderr | tail -n 1)
exec "$build_dir/bin/storylathe" "$build_dir/demo-game"
