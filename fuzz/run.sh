#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for a bounded time, seeded with the test
# fixtures. Usage: fuzz/run.sh [seconds per target, default 30]. Does nothing without clang++.
# CMAKE_BUILD_PARALLEL_LEVEL: the job count of the build (default 4).
set -euo pipefail
seconds=${1:-30}
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; skipped"
  exit 0
fi
build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

# run TARGET MAX_LEN SEEDS...: MAX_LEN caps the input size in bytes.
run() {
  local target=$1 max_len=$2; shift 2
  local corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  cp "$@" "$corpus"/
  echo "fuzz: $target for ${seconds}s"
  "$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$max_len" \
    -artifact_prefix="$build/$target-" "$corpus" 2>"$build/$target.log" \
    || { tail -50 "$build/$target.log"; exit 1; }
  grep -E "^Done|stat::number_of_executed_units" "$build/$target.log" | tail -1 || true
}
# Form streams nest thousands of levels within a few hundred kilobytes.
run form_reader 524288 tests/data/forms/* fuzz/corpus/form_reader/*
run zip_reader 65536 tests/data/zip/*.zip
run packet_reader 65536 fuzz/corpus/packet_reader/*
run graphic_reader 65536 tests/data/bitmaps/*.bmp tests/data/bitmaps/*.png
