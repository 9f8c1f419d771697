#!/usr/bin/env bash
# Builds and runs the Qt 6 peer of LumoDataSetBench's scroll, installing qt6-base-dev when it is
# missing; prints "Baseline/DataSetScrollRead/<count>/QtModel <nanoseconds>".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! dpkg-query -W -f='${Status}' qt6-base-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq --no-install-recommends qt6-base-dev >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake -S "$here/qt" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" >/dev/null
"$out/QtModelPeer"
