#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them in rounds together with the peers under bench/peers,
# all pinned to the same CPUs, and prints one table of figure, baseline and ratio (medians over the
# rounds) with a legend. Every measurement is one wall-clock run per round; the rounds alternate the
# order of the engine's programs and the peers.
#
# Usage: bench/run.sh [ROUNDS]  (default 5)
# LUMO_BENCH_ROWS: row counts, comma-separated (default 1000000); LUMO_BENCH_CPUS: the CPUs to pin
# to, as taskset takes them (default the last three of the machine).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
export LUMO_BENCH_ROWS="${LUMO_BENCH_ROWS:-1000000}"
last=$(($(nproc) - 1))
cpus="${LUMO_BENCH_CPUS:-$((last > 2 ? last - 2 : 0))-$last}"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs a command quietly; when it fails, shows what it printed.
quiet() {
  local log
  if ! log=$("$@" 2>&1); then
    printf '%s\n' "$log" >&2
    echo "failed: $*" >&2
    return 1
  fi
}

scripts/setup.sh
quiet cmake --preset bench
quiet cmake --build --preset bench -j 4

engine() {
  local program
  for program in build/bench/bench/bench_*; do
    taskset -c "$cpus" "$program" --benchmark_format=csv 2>"$out/stderr" |
      python3 -c '
import csv, sys
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
for row in csv.reader(sys.stdin):
    if len(row) > 4 and row[0] != "name" and row[2]:
        print("/".join(row[0].split("/")[:3]), float(row[2]) * scale[row[4]])' || { cat "$out/stderr" >&2; return 1; }
  done
}

peers() {
  local peer
  for peer in bench/peers/*.sh; do
    taskset -c "$cpus" "$peer" "$out" ${LUMO_BENCH_ROWS//,/ }
  done
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds (CPUs $cpus)" >&2
  if ((round % 2)); then
    engine >>"$out/round-$round.txt"
    peers >>"$out/round-$round.txt"
  else
    peers >>"$out/round-$round.txt"
    engine >>"$out/round-$round.txt"
  fi
done
python3 bench/ratios.py "$out"
