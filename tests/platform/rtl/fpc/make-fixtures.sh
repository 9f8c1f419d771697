#!/usr/bin/env bash
# Compiles makeforms.pas with Free Pascal and rewrites the fixtures in tests/data/forms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
forms=$(cd "$here/../../../data/forms" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fpc -v0 -FE"$build" "$here/makeforms.pas" >/dev/null
cd "$forms" && "$build/makeforms"
