#!/usr/bin/env bash
# Installs what is missing, builds the demo program and runs it. With a packet file (or a ZIP archive
# and an optional entry name) as arguments it shows that file instead of the tour.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lumo_demo >/dev/null
exec build/default/examples/lumo_demo "$@"
