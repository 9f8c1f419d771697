#!/usr/bin/env bash
# Builds and runs the Free Pascal peer of LumoDataBench; prints "Baseline/<name> <nanoseconds>".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fpc -O2 -FE"$out" "$here/LumoBufDataset.pas" >/dev/null
"$out/LumoBufDataset"
