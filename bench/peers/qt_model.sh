#!/usr/bin/env bash
# A Qt 6 table model over QObjects on the benchmark rows, built once into FOLDER.
# Usage: qt_model.sh FOLDER ROWS...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="$1"
shift
"$here/../../scripts/setup.sh" qt6-base-dev
if [ ! -x "$folder/qt/QtModelPeer" ]; then
  if ! log=$(cmake -S "$here/qt" -B "$folder/qt" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1 && cmake --build "$folder/qt" 2>&1); then
    echo "$log" >&2
    exit 1
  fi
fi
exec "$folder/qt/QtModelPeer" "$@"
