#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) in build/fuzz, apart from the other
# builds, and runs each one on its seed corpus (tests/fuzz/corpus/NAME, read only; what the run
# finds goes to build/fuzz/corpus/NAME).
#   tools/fuzz.sh [SECONDS]          each fuzzer for SECONDS (default 30)
#   tools/fuzz.sh --runs N [NAME...] each (or the named ones) for N executions
# Fails when a fuzzer finds a crash, a leak-free sanitizer report or a time-out; the input
# that did it is left in build/fuzz/ as crash-*, leak-* or timeout-*.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-max_total_time=30)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a count}")
  shift 2
elif [ -n "${1:-}" ]; then
  limit=(-max_total_time="$1")
  shift
fi
names=("$@")
[ "${#names[@]}" -gt 0 ] || names=(table template script prefs)

jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 8 ] && jobs=8
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLL_BUILD_FUZZ=ON -DLL_BUILD_TESTS=OFF -DLL_BUILD_BENCH=OFF -DLL_BUILD_RENDER=OFF >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build build/fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for n in "${names[@]}"; do
  mkdir -p "build/fuzz/corpus/$n"
  echo "fuzz: $n (${limit[*]})"
  log="build/fuzz/fuzz_$n.log"
  extra=()
  case "$n" in
    template) maxlen=16384 ;;
    # The store runs a checkpoint thread; a leak check between two inputs can catch it in the
    # middle of its work and report what it holds. Leaks are checked at exit instead, after the
    # store is closed and the thread joined.
    prefs) maxlen=4096 extra=(-detect_leaks=0) ;;
    *) maxlen=8192 ;;
  esac
  if ! (cd build/fuzz && "./tests/fuzz/fuzz_$n" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" "${extra[@]}" \
        -print_final_stats=1 "corpus/$n" "../../tests/fuzz/corpus/$n") >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $n failed (log: $log)"
    exit 1
  fi
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units" "$log" | tail -n 2
done
echo "fuzz: all passed"
