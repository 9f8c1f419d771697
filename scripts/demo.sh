#!/usr/bin/env bash
# Installs what is missing, builds the demo program and runs it. With a packet file (or a ZIP archive
# and an optional entry name) as arguments it shows that file instead of the tour; file names are
# taken from the folder the script is called from. The build is quiet unless it fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! (cd "$root" && cmake --preset default && cmake --build --preset default --target lumo_demo) >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed" >&2
  exit 1
fi
"$root/build/default/examples/lumo_demo" "$@"
