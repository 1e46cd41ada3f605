#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
#  1. the tests (unit, in-process, real window under Xvfb, valgrind);
#  2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#  3. the fuzzers, for a bounded time each, over their seeds and past findings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(getconf _NPROCESSORS_ONLN)

echo "== tests"
cmake -S . -B build > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j 2

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DREDODIRADUV_SANITIZE=ON > /dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j 2 -LE "valgrind|packaging"

if [ "$(uname)" = Darwin ]; then
  echo "== fuzzing needs Debian's clang with libFuzzer; skipped on macOS"
  exit 0
fi
echo "== fuzzing"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DREDODIRADUV_FUZZ=ON -DREDODIRADUV_TESTS=OFF > /dev/null
cmake --build build-fuzz -j "$jobs" --target layout_record_fuzz probe_output_fuzz write_seeds
seconds=${FUZZ_SECONDS:-60}
for target in layout_record_fuzz probe_output_fuzz; do
  corpus=build-fuzz/corpus/$target seeds=build-fuzz/seeds/$target
  mkdir -p "$corpus" "$seeds" fuzz/regressions/$target
  [ "$target" = layout_record_fuzz ] && build-fuzz/fuzz/write_seeds "$seeds"
  # Past findings first: each must now pass.
  if [ -n "$(ls -A fuzz/regressions/$target)" ]; then
    build-fuzz/fuzz/$target fuzz/regressions/$target/*
  fi
  build-fuzz/fuzz/$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" "$seeds" 2>&1 | tee build-fuzz/$target.log |
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$target found a fault; the input is in build-fuzz/"; exit 1; }
done
echo "fuzzing: no findings"
