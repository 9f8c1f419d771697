#!/usr/bin/env bash
# Python's csv module on the benchmark rows. Usage: python.sh FOLDER ROWS...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../scripts/setup.sh" python3
exec python3 "$here/Csv.py" "$@"
