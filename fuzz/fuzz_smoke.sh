#!/bin/sh
# Short runs of libFuzzer targets: builds a small clang project of fuzz targets in
# its own folder (the main build may use another compiler) and runs each named
# target for a few seconds over its seeds. Exit 77 (skipped) without clang++.
# Usage: fuzz_smoke.sh <source root> <project folder> <build folder> <seconds> <target>=<seeds>...
set -eu
root=$1
project=$2
build=$3
seconds=$4
shift 4
clang=$(command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "clang++ not found: fuzz smoke skipped"
  exit 77
fi
cmake -S "$root/$project" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
for pair in "$@"; do
  target=${pair%%=*}
  seeds=${pair#*=}
  mkdir -p "$build/corpus-$target"
  "$build/$target" -max_total_time="$seconds" -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 "$build/corpus-$target" "$root/$seeds"
done
