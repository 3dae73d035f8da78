#!/usr/bin/env bash
# Sets up and checks everything CI checks, in this order:
#   1. every include follows the layer graph (tools/check_layers.py, <1 s);
#   2. every C++ file in the committed clang-format style (tools/check_format.sh, ~2 s);
#   3. release build with warnings as errors (preset ci); clang-tidy on the lines every commit of
#      this change touches (LL_TIDY_BASE: the main tip before it) (tools/check_tidy.sh, ~5-10 s per touched source file);
#   4. every test, a headless smoke run of the whole game that fails on any unexpected error
#      line, a kill test (30 killed games, half during a sale), a short bot game that must
#      catch, sell and buy (tools/bot_check.sh), the .deb package run headless from another
#      folder (tools/package_check.sh; installed with apt-get when LL_INSTALL_CHECK=1); the
#      browser build (tools/web.sh: libraries built once into build/web-deps) and its tests
#      (tests/web/run.sh: no tail calls in the module, the node program catches and sells, the
#      page in headless Chromium as a touch phone);
#   5. the tests and the smoke run again under AddressSanitizer + UndefinedBehaviorSanitizer
#      with leak detection on (third-party suppressions in tools/lsan.supp), then the fuzzers.
# `--quick` skips the sanitizer pass and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
bash tools/setup.sh
python3 tools/check_layers.py
bash tools/check_format.sh
jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset ci >/dev/null
bash tools/check_tidy.sh build/release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
bash tools/smoke.sh build/release/app/lassoland
bash tools/killtest.sh 30 build/release/app/lassoland  # 30 killed games, half during a sale (~20 s)
bash tools/bot_check.sh build/release/app/lassoland  # a short bot game: caught, sold, bought (~1 s)
bash tools/package_check.sh build/release  # the .deb, installed under .ci/run, run from elsewhere (~15 s)
bash tools/web.sh --build --node  # the browser build (~2 min; its libraries ~4 min once)
bash tests/web/run.sh             # the node program and the page in Chromium (~3 min)

if [ "$quick" -eq 0 ]; then
  cmake --preset asan -DLL_WERROR=ON >/dev/null
  cmake --build build/asan -j "$jobs"
  leaks=(ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp")
  env "${leaks[@]}" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
  env "${leaks[@]}" bash tools/smoke.sh build/asan/app/lassoland
  # Each fuzzer (tables, templates, input scripts, odd store rows) for 30 s on its seeds.
  bash tools/fuzz.sh 30
fi
echo "test: all passed"
