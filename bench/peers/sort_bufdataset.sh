#!/usr/bin/env bash
# Builds and runs the Free Pascal peer of LumoSortBench; prints "Baseline/<name> <nanoseconds>".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fpc -O2 -FE"$out" "$here/SortBufDataset.pas" >/dev/null
"$out/SortBufDataset"
