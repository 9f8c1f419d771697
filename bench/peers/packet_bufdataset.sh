#!/usr/bin/env bash
# Builds and runs the Free Pascal peer of LumoPacketBench; prints "Baseline/<name> <nanoseconds>".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fpc -O2 -FE"$out" "$here/PacketBufDataset.pas" >/dev/null
"$out/PacketBufDataset" "$out"
