#!/usr/bin/env bash
# The ride's cost beside another build's, in one run: bench_ride's RideWholeLevels (every shipped level
# ridden whole by the autopilot, simulated seconds per second of the ride thread's CPU time; goal: at
# least 1000) for ours and for BASELINE's, one after the other, ROUNDS times, on one core.
#
#   BASELINE=/other/build bench/ride_compare.sh            ours (build/) against the other build folder
#   BASELINE=/other/build CPUS=9 ROUNDS=8 bench/ride_compare.sh
#
# The machine is shared: alternating the two and taking medians keeps a busy moment from favouring
# either. Results: printed (every run with the load average, then the medians and their ratio), and
# every run appended to bench/results/<host>-ride.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
OURS=${OURS:-build}
BASELINE=${BASELINE:-}
CPUS=${CPUS:-9}
ROUNDS=${ROUNDS:-6}
for b in "$OURS" ${BASELINE:+"$BASELINE"}; do
  [ -x "$b/bench/bench_ride" ] || { echo "no bench_ride in $b/bench (cmake --build $b --target bench_ride)" >&2; exit 2; }
done
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=null
host=$(hostname -s 2>/dev/null || echo machine)
csv=bench/results/$host-ride.csv
[ -f "$csv" ] || echo "date,build,commit,times_real_time,load1,cpus" >"$csv"

run() {  # build-folder -> times real time
  taskset -c "$CPUS" "$1/bench/bench_ride" --benchmark_filter=RideWholeLevels 2>/dev/null |
    sed -n 's/.*simulated s \/ cpu s=\([0-9.]*\)\(k\?\).*/\1 \2/p' | awk '{ printf "%.1f", $2 == "k" ? $1 * 1000 : $1 }'
}
commit_of() { git -C "$1/.." rev-parse --short HEAD 2>/dev/null || echo unknown; }

ours=() base=()
for r in $(seq 1 "$ROUNDS"); do
  for b in "$OURS" ${BASELINE:+"$BASELINE"}; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    x=$(run "$b")
    [ -n "$x" ] || { echo "bench_ride in $b printed no figure" >&2; exit 1; }
    echo "round $r: $b: $x times real time (load $load)"
    echo "$(date -u +%Y-%m-%dT%H:%M:%SZ),$b,$(commit_of "$b"),$x,$load,$CPUS" >>"$csv"
    if [ "$b" = "$OURS" ]; then ours+=("$x"); else base+=("$x"); fi
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
m=$(median "${ours[@]}")
echo "ours ($OURS): median $m times real time over $ROUNDS runs (goal: at least 1000)"
if [ -n "$BASELINE" ]; then
  mb=$(median "${base[@]}")
  echo "baseline ($BASELINE): median $mb; ours/baseline $(awk "BEGIN { printf \"%.2f\", $m / $mb }")"
fi
