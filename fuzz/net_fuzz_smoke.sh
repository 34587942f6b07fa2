#!/bin/sh
# A short run of the wire decoder's fuzz target: builds it with clang in its own
# small build (the main build may use another compiler) and runs it for a few
# seconds. Exit 77 (skipped) when clang++ is not installed.
# Usage: net_fuzz_smoke.sh <source root> <build folder> <seconds>
set -eu
root=$1
build=$2
seconds=${3:-20}
clang=$(command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "clang++ not found: fuzz smoke skipped"
  exit 77
fi
cmake -S "$root/fuzz/net" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_net_decoder
mkdir -p "$build/corpus"
"$build/fuzz_net_decoder" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus" "$root/fuzz/net/seeds"
