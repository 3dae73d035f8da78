#!/usr/bin/env bash
# Sets up, checks that every include follows the layer graph (tools/check_layers.py), builds
# and runs every test: release build with warnings as errors, a headless smoke
# run of the whole game that fails on any unexpected error line, a short bot game that must
# catch, sell and buy (tools/bot_check.sh), then the tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer and the fuzzers. `--quick` skips the sanitizer
# pass and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
bash tools/setup.sh
python3 tools/check_layers.py
jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset release -DLL_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
bash tools/smoke.sh build/release/app/lassoland
bash tools/killtest.sh 30 build/release/app/lassoland  # 30 killed games, half during a sale (~20 s)
bash tools/bot_check.sh build/release/app/lassoland  # a short bot game: caught, sold, bought (~1 s)

if [ "$quick" -eq 0 ]; then
  cmake --preset asan -DLL_WERROR=ON >/dev/null
  cmake --build build/asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 bash tools/smoke.sh build/asan/app/lassoland
  # Each fuzzer (tables, templates, input scripts, odd store rows) for 30 s on its seeds.
  bash tools/fuzz.sh 30
fi
echo "test: all passed"
