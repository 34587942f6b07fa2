#!/usr/bin/env bash
# Runs every benchmark once and prints one table of the figures beside the last run's,
# then one "NAME VALUE" line per figure. Build first (make build); BUILD picks the
# build folder (default build). Takes about three minutes; nothing leaves 127.0.0.1.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
bench=$build/bench
last=$bench/report.last
start_scene=${START_SCENE:-demo_core}
start_runs=${START_RUNS:-9}
load_clients=${LOAD_CLIENTS:-4000}

for program in bench_physics bench_frame bench_level bench_render bench_net; do
  [[ -x $bench/$program ]] || { echo "report: $bench/$program is missing; run make build" >&2; exit 1; }
done
for program in emberfrost apps/tools/loadgen; do
  [[ -x $build/$program ]] || { echo "report: $build/$program is missing; run make build" >&2; exit 1; }
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# column NAME of the row ROW in a benchmark's CSV output (the game's own prints may
# come before the header)
column() {
  awk -F, -v row="\"$2\"" -v name="$3" '
    /^name,/ && !header { header = 1; for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); at[$i] = i } next }
    $1 == row && (name in at) { print $(at[name]); found = 1; exit }
    END { if (!found) print "n/a" }' "$1"
}

run_bench() {  # program output-name args...
  local program=$1 out=$work/$2.csv
  shift 2
  echo "report: $program $*" >&2
  "$bench/$program" --benchmark_format=csv "$@" >"$out" 2>"$out.log" || echo "report: $program failed" >&2
}

# The adapter against raw Box2D, stepped in turn; the median of five runs, since
# other work on the machine moves a single run by a few hundredths.
run_bench bench_physics physics --benchmark_filter=AdapterVsRaw --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true
run_bench bench_frame frame
run_bench bench_level level
run_bench bench_render render
# Its rows go below the table (its benchmarks differ in counters, which the CSV output
# cannot hold); the server figures of the table come from loadgen.
echo "report: bench_net" >&2
"$bench/bench_net" >"$work/net.txt" 2>"$bench/report.net.log" || echo "report: bench_net failed" >&2

# Wall time of a headless start to its first frame (and exit), the median of the runs
# after one that makes the settings store.
echo "report: emberfrost --headless --frames 1 --scene $start_scene, $start_runs runs" >&2
data=$work/data
"$build/emberfrost" --headless --frames 1 --scene "$start_scene" --data-dir "$data" >/dev/null 2>&1 || true
times=()
for ((i = 0; i < start_runs; i++)); do
  t0=$EPOCHREALTIME
  "$build/emberfrost" --headless --frames 1 --scene "$start_scene" --data-dir "$data" >/dev/null 2>&1 || true
  t1=$EPOCHREALTIME
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
start_ms=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

echo "report: loadgen --clients $load_clients --seconds 5" >&2
"$build/apps/tools/loadgen" --clients "$load_clients" --seconds 5 >"$work/load.txt" 2>&1 || true
server_p99=$(sed -n 's/.*movement round trip.* p99=\([0-9.]*\) ms.*/\1/p' "$work/load.txt")
server_bytes=$(sed -n 's/.*per_client=\([0-9.]*\) bytes.*/\1/p' "$work/load.txt")

declare -A value=(
  [physics_ratio]=$(column "$work/physics.csv" AdapterVsRaw_median ratio)
  [frame_us]=$(column "$work/frame.csv" BM_Frame/1000/3 real_time)
  [allocs_per_frame_undrawn]=$(column "$work/level.csv" BM_LevelFrame/EasyModelv1 allocs_per_frame)
  [allocs_per_frame_drawn]=$(column "$work/level.csv" BM_LevelFrame/EasyModelv1_drawn allocs_per_frame)
  [realtime_factor]=$(column "$work/level.csv" BM_LevelFrame/EasyModelv1 x_real_time)
  [offscreen_frame_ms]=$(column "$work/render.csv" BM_WidgetDemoFrame real_time)
  [start_ms]=$start_ms
  [server_p99_ms]=${server_p99:-n/a}
  [server_bytes_per_client]=${server_bytes:-n/a}
)
names=(physics_ratio frame_us allocs_per_frame_undrawn allocs_per_frame_drawn realtime_factor
  offscreen_frame_ms start_ms server_p99_ms server_bytes_per_client)
declare -A what=(
  [physics_ratio]="physics adapter / raw Box2D, one level-sized world step"
  [frame_us]="object loop, 1,000 objects x 3 components (us)"
  [allocs_per_frame_undrawn]="heap allocations per frame, EasyModelv1 undrawn"
  [allocs_per_frame_drawn]="heap allocations per frame, EasyModelv1 drawn offscreen"
  [realtime_factor]="EasyModelv1 headless, times faster than real time"
  [offscreen_frame_ms]="widget demo, one 1280x720 frame offscreen (ms)"
  [start_ms]="headless start to first frame, wall time (ms)"
  [server_p99_ms]="room server round trip p99, $load_clients clients (ms)"
  [server_bytes_per_client]="room server memory per client, $load_clients clients (bytes)"
)
declare -A goal=(
  [physics_ratio]="<= 1.2" [frame_us]="< 100" [allocs_per_frame_undrawn]="0" [allocs_per_frame_drawn]="0"
  [realtime_factor]=">= 300" [offscreen_frame_ms]="< 8" [start_ms]="< 60" [server_p99_ms]="-"
  [server_bytes_per_client]="-"
)
declare -A before=()
if [[ -f $last ]]; then
  while read -r name v; do before[$name]=$v; done <"$last"
fi

printf '\n%-26s %-60s %12s %12s %8s\n' figure "what" now "last run" goal
for name in "${names[@]}"; do
  v=${value[$name]}
  [[ $v =~ ^[0-9.e+-]+$ ]] && v=$(awk -v x="$v" 'BEGIN {
    printf (x == int(x) ? "%d" : x >= 100 ? "%.0f" : x >= 10 ? "%.1f" : "%.4g"), x }')
  value[$name]=$v
  printf '%-26s %-60s %12s %12s %8s\n' "$name" "${what[$name]}" "$v" "${before[$name]:--}" "${goal[$name]}"
done
echo
echo "bench_net (room server relay and attacks):"
grep -E '^(Benchmark|BM_)' "$work/net.txt" || echo "  no figures; see $bench/report.net.log"
echo
for name in "${names[@]}"; do echo "$name ${value[$name]}"; done | tee "$last.new"
mv "$last.new" "$last"
