#!/usr/bin/env bash
# Sets up, builds (release) and opens the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build build/release --target lassoland
exec build/release/app/lassoland "$@"
