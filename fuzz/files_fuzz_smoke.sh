#!/bin/sh
# Short runs of the fuzz targets for level files, scene files, input scripts and translation
# files: builds them with clang in their own small build and runs each for a few
# seconds. Exit 77 (skipped) when clang++ is not installed.
# Usage: files_fuzz_smoke.sh <source root> <build folder> <seconds per target>
set -eu
root=$1
build=$2
seconds=${3:-8}
clang=$(command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "clang++ not found: fuzz smoke skipped"
  exit 77
fi
cmake -S "$root/fuzz/files" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
for target in level_file scene_file input_script translation_file; do
  mkdir -p "$build/corpus-$target"
  seeds="$root/fuzz/files/seeds/$(echo $target | cut -d_ -f1)"
  "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$build/corpus-$target" "$seeds"
done
