#!/usr/bin/env bash
# Rebuilds the archives that other ZIP writers made: Python's zipfile and Info-ZIP's zip.
set -euo pipefail
cd "$(dirname "$0")"

python3 - <<'PY'
import warnings, zipfile
warnings.simplefilter("ignore")
with zipfile.ZipFile("python-duplicates.zip", "w") as z:
    def add(name, text, method=zipfile.ZIP_DEFLATED):
        info = zipfile.ZipInfo(name, date_time=(2024, 5, 17, 10, 30, 0))
        info.compress_type = method
        z.writestr(info, text)
    add("orders.txt", "first copy\r\n")
    add("Other.txt", "stored entry\r\n", zipfile.ZIP_STORED)
    add("ORDERS.TXT", "second copy\r\n")
    add("orders.txt", "third copy\r\n")
PY

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'alpha\r\nbeta\r\n' >"$work/one.txt"
seq 1 2000 >"$work/numbers.txt"
printf 'x' >"$work/tiny.txt"
touch -d '2023-01-02 03:04:06' "$work"/*.txt
rm -f infozip-extras.zip
(cd "$work" && zip -q -X- "$OLDPWD/infozip-extras.zip" one.txt numbers.txt tiny.txt)
