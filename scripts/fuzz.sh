#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer (clang, ASan + UBSan),
# each for SECONDS (default 60), and keeps new interesting inputs in the corpus.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
need_packages clang-14 libclang-rt-14-dev cmake nlohmann-json3-dev libcli11-dev libgtest-dev
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  read -r -a targets < <(sed -n 's/^set(DUOCHESS_FUZZ_TARGETS \(.*\))/\1/p' tests/fuzz/CMakeLists.txt)
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DDUOCHESS_FUZZ=ON -DDUOCHESS_DESKTOP=OFF \
  -DDUOCHESS_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > build-fuzz.configure.log
programs=()
for target in "${targets[@]}"; do
  programs+=("fuzz_$target")
done
cmake --build build-fuzz -j "$(nproc)" --target "${programs[@]}"
for target in "${targets[@]}"; do
  corpus=tests/fuzz/corpus/$target
  mkdir -p "$corpus" "build-fuzz/new-$target" build-fuzz/crashes
  echo "== fuzz_$target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "./build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "-artifact_prefix=build-fuzz/crashes/$target-" -print_final_stats=1 "build-fuzz/new-$target" "$corpus" 2>&1 |
    grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' || true
  # Keep only the inputs that add coverage.
  "./build-fuzz/tests/fuzz/fuzz_$target" -merge=1 "$corpus" "build-fuzz/new-$target" > /dev/null 2>&1 || true
done
crashes=(build-fuzz/crashes/*)
if [ -e "${crashes[0]}" ]; then
  echo "crashes found in build-fuzz/crashes"
  exit 1
fi
echo "no crashes"
