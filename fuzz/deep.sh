#!/bin/sh
# Long fuzz runs, by hand: builds the libFuzzer targets in build-fuzz/, runs each
# named target (all by default) for RUNS inputs (default 10000000) over its corpus,
# the targets side by side over $JOBS cores, and merges the inputs that reach new
# code back into the corpus in the tree, so the corpora grow with what is found.
# Exits non-zero when a target crashes, leaks or hangs, and prints the input.
# Usage: fuzz/deep.sh [RUNS] [TARGET...]    e.g. fuzz/deep.sh 200000 fuzz_level_file
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
jobs=${JOBS:-$(nproc)}
# Corpus files stay small: the decoders read small files, and the tree keeps them.
max_len=4096

# target, its small clang project under fuzz/, its corpus in the tree
targets_table="
fuzz_level_file files fuzz/files/seeds/level
fuzz_scene_file files fuzz/files/seeds/scene
fuzz_input_script files fuzz/files/seeds/input
fuzz_translation_file files fuzz/files/seeds/translation
fuzz_net_decoder net fuzz/net/seeds
fuzz_picture web fuzz/web/seeds/picture
"

runs=10000000
case ${1:-} in
  '' | *[!0-9]*) ;;
  *) runs=$1; shift ;;
esac
if [ $# -eq 0 ]; then
  set -- $(echo "$targets_table" | awk 'NF { print $1 }')
fi

entry() { echo "$targets_table" | awk -v t="$1" '$1 == t || $1 == "fuzz_" t'; }
for target in "$@"; do
  if [ -z "$(entry "$target")" ]; then
    echo "deep.sh: unknown target '$target'; known:" $(echo "$targets_table" | awk 'NF { print $1 }') >&2
    exit 2
  fi
done

clang=$(command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "deep.sh: clang++ not found (scripts/install-deps installs it)" >&2
  exit 2
fi
for project in $(for t in "$@"; do entry "$t"; done | awk '{ print $2 }' | sort -u); do
  cmake -S "$root/fuzz/$project" -B "$out/$project" -G Ninja -DCMAKE_CXX_COMPILER="$clang" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out/$project" -j "$jobs"
done

# Every target gets an equal share of the cores, at least one worker, and each of
# its workers an equal share of its runs.
workers=$((jobs / $#))
[ "$workers" -ge 1 ] || workers=1
runs_per_worker=$(((runs + workers - 1) / workers))

# The fuzzer writes what it finds into the work corpus and reads the tree's too.
start() {
  work=$out/work/$1
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  # Each worker writes its log as fuzz-N.log into the current folder.
  (cd "$work" && "$out/$2/$1" -runs="$runs_per_worker" -jobs="$workers" -workers="$workers" \
    -max_len=$max_len -timeout=30 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    corpus "$root/$3" >"$work/run.log" 2>&1) &
}

# Only inputs that reach code the tree's corpus does not are added to it.
merge_and_report() {
  work=$out/work/$1
  before=$(ls "$root/$3" | wc -l)
  if ! "$out/$2/$1" -merge=1 -max_len=$max_len "$root/$3" "$work/corpus" >"$work/merge.log" 2>&1; then
    echo "$1: merging into $3 failed, see $work/merge.log"
    status=1
  fi
  after=$(ls "$root/$3" | wc -l)
  executed=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }')
  echo "$1: $executed runs, corpus $3: $before -> $after files"
  for found in "$work"/artifacts/*; do
    [ -e "$found" ] || continue
    status=1
    log=$(grep -l "$(basename "$found")" "$work"/fuzz-*.log 2>/dev/null | head -n 1 || true)
    echo "  FOUND $(basename "$found" | cut -d- -f1): $found${log:+ (report in $log)}"
  done
}

echo "deep.sh: $runs runs of each of: $* ($workers worker(s) each)"
for target in "$@"; do
  start $(entry "$target")
done
wait

status=0
for target in "$@"; do
  merge_and_report $(entry "$target")
done
exit $status
