#!/usr/bin/env bash
# Free Pascal's TBufDataset on the benchmark rows, built once into FOLDER. Usage: bufdataset.sh FOLDER ROWS...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="$1"
"$here/../../scripts/setup.sh" fp-compiler fp-units-db
if [ ! -x "$folder/BufDatasetPeer" ]; then
  if ! log=$(fpc -O2 -FE"$folder" "$here/BufDatasetPeer.pas" 2>&1); then
    echo "$log" >&2
    exit 1
  fi
fi
exec "$folder/BufDatasetPeer" "$@"
