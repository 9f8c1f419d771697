#!/usr/bin/env bash
# Builds the benchmarks optimised, runs each with its baseline, and prints figure, baseline and ratio.
# Benchmarks are named Figure/... and Baseline/... with the same suffix; peers under bench/peers
# print lines "name nanoseconds" that join the table as baselines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
out=$(mktemp -d)
for program in build/bench/bench/bench_*; do
  "$program" --benchmark_format=csv 2>/dev/null | grep -E '^"' >>"$out/results.csv" || true
done
for peer in bench/peers/*.sh; do
  [ -e "$peer" ] && "$peer" >>"$out/peers.txt"
done
python3 bench/ratios.py "$out/results.csv" "$out/peers.txt"
