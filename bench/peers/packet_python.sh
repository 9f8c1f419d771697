#!/usr/bin/env bash
# Runs Python's csv module on the rows of LumoPacketBench; prints "Baseline/<name> <nanoseconds>".
set -euo pipefail
exec python3 "$(cd "$(dirname "$0")" && pwd)/PacketCsv.py" "$@"
