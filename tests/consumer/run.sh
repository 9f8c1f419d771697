#!/usr/bin/env bash
# Builds and runs the README's example as a user's project would: against Lumo installed into a
# temporary prefix (find_package with GCC and clang, and pkg-config), and against Lumo's sources
# (add_subdirectory); and, through pkg-config, a host of the user's that loads the installed
# design-time package. Usage: tests/consumer/run.sh [Lumo build folder to install, default build/default]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
lumo_build=${1:-build/default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README's C++ block, whole.
awk '/^```cpp$/ { inside = 1; next } /^```$/ && inside { exit } inside' README.md >"$work/example.cpp"
cmake --install "$lumo_build" --prefix "$work/prefix" >/dev/null

# Runs the example in a folder of its own and checks that the row it appends reached the packet file.
run_example() {
  local name=$1 program=$2
  mkdir "$work/run-$name"
  (cd "$work/run-$name" && "$program" >/dev/null && grep -q Braga cities.csv) \
    || { echo "consumer: the example built by $name did not write its packet file"; exit 1; }
  echo "consumer: $name ok"
}

# Configures and builds the consumer project; its output shows only when it fails.
build() {
  local name=$1; shift
  local log="$work/$name.log"
  { cmake -S tests/consumer -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DEXAMPLE_SOURCE="$work/example.cpp" "$@" && cmake --build "$work/$name" -j 4; } >"$log" 2>&1 \
    || { cat "$log"; echo "consumer: $name failed"; exit 1; }
  run_example "$name" "$work/$name/example"
}

build package-gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_PREFIX_PATH="$work/prefix"
build package-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_PREFIX_PATH="$work/prefix"
build subdirectory -DCMAKE_CXX_COMPILER=g++ -DLUMO_CONSUME=subdirectory -DLUMO_SOURCE_DIR="$root"

flags=$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs lumo)
# shellcheck disable=SC2086  # the flags are separate words
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$work/example.cpp" -o "$work/example-pkg-config" \
  $flags -Wl,-rpath,"$work/prefix/lib" 2>&1 || { echo "consumer: pkg-config build failed"; exit 1; }
run_example pkg-config "$work/example-pkg-config"

# The IDE host of the platform, through the same flags: a host of the user's loads the installed
# design-time package and finds its two palette pages.
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror tests/consumer/IdeHost.cpp -o "$work/ide-host" \
  $flags -Wl,-rpath,"$work/prefix/lib" 2>&1 || { echo "consumer: pkg-config IDE host build failed"; exit 1; }
"$work/ide-host" "$work/prefix/lib/libLumoDesign.so" >"$work/ide-host.out" \
  && grep -qx "LumoData 23" "$work/ide-host.out" && grep -qx "LumoDemo 12" "$work/ide-host.out" \
  || { cat "$work/ide-host.out"; echo "consumer: the pkg-config IDE host did not load the package"; exit 1; }
echo "consumer: pkg-config IDE host ok"
