#!/usr/bin/env bash
# The level checker's throughput as a user runs it: every level ridden by the autopilot, one fresh
# headless process per level, one after the other,
#
#   for n in 1 2 ...; do throttle --headless --ride $n --autopilot; done
#
# and the ridden time of all levels (the times the rides report) over the wall time of the loop, start-up
# included: how many times faster than real time the whole check runs. Goal: at least 500.
#
#   bench/checker_throughput.sh            levels 1..N of content/levels, optimised build in build/
#   THROTTLE=/path/to/throttle CPUS=3 bench/checker_throughput.sh
#   BASELINE=/other/build/app/throttle bench/checker_throughput.sh   the same loop with another build
#                                                      right after, and the ratio of the two throughputs
#
# Ours runs exactly that command: its autopilot rides start from a fresh save kept in memory, so the
# user's save is left alone. The baseline gets a scratch save folder (an older build would write its
# rides into the user's save), so its figure includes opening and writing that store.
# CPUS pins every process to those cores (taskset), so a busy machine disturbs the figure less.
# Results: printed, and appended to bench/results/<host>-checker.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
THROTTLE=${THROTTLE:-build/app/throttle}
CPUS=${CPUS:-}
[ -x "$THROTTLE" ] || { echo "build the game first: tools/build.sh throttle" >&2; exit 2; }
levels=$(ls content/levels/Level_*.json | wc -l)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "$CPUS" ] && pin=(taskset -c "$CPUS")
export ALSOFT_DRIVERS=null
"${pin[@]}" "$THROTTLE" --headless --ride 1 --autopilot >/dev/null 2>&1 || true  # warm the file cache

BASELINE=${BASELINE:-}
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "no program at BASELINE=$BASELINE" >&2; exit 2; }

check() {  # program out-prefix [save-dir option...] -> "ridden unfinished wall"
  local bin=$1 tag=$2 start end ridden=0 unfinished=0 t
  shift 2
  start=$(date +%s.%N)
  for n in $(seq 1 "$levels"); do
    "${pin[@]}" "$bin" --headless --ride "$n" --autopilot "$@" >"$work/$tag$n.out" 2>/dev/null || true
  done
  end=$(date +%s.%N)
  for n in $(seq 1 "$levels"); do
    t=$(grep -o 'finished in [0-9.]* s' "$work/$tag$n.out" | grep -o '[0-9.]*' || true)
    if [ -z "$t" ]; then
      unfinished=$((unfinished + 1))
      echo "level $n: $(tail -1 "$work/$tag$n.out")" >&2
    else
      ridden=$(echo "$ridden + $t" | bc -l)
    fi
  done
  echo "$ridden $unfinished $(echo "$end - $start" | bc -l)"
}

read -r ridden unfinished wall <<<"$(check "$THROTTLE" "")"
ratio=$(echo "$ridden / $wall" | bc -l)
load=$(cut -d' ' -f1 /proc/loadavg)
printf '%d levels, %d not finished: %.1f s ridden in %.3f s of wall time (%.1f ms a level): %.0f times real time (goal: at least 500); load %s\n' \
  "$levels" "$unfinished" "$ridden" "$wall" "$(echo "$wall * 1000 / $levels" | bc -l)" "$ratio" "$load"
host=$(hostname -s 2>/dev/null || echo machine)
csv=bench/results/$host-checker.csv
[ -f "$csv" ] || echo "date,levels,unfinished,ridden_s,wall_s,times_real_time,load1,cpus" >"$csv"
echo "$(date -u +%Y-%m-%dT%H:%M:%SZ),$levels,$unfinished,$ridden,$(printf %.3f "$wall"),$(printf %.1f "$ratio"),$load,${CPUS:-any}" >>"$csv"
if [ -n "$BASELINE" ]; then
  "${pin[@]}" "$BASELINE" --headless --ride 1 --autopilot --save-dir "$work/saveb" >/dev/null 2>&1 || true
  read -r bridden bunfinished bwall <<<"$(check "$BASELINE" b --save-dir "$work/saveb")"
  bratio=$(echo "$bridden / $bwall" | bc -l)
  printf 'baseline %s: %d not finished, %.1f s ridden in %.3f s: %.0f times real time; ours/baseline throughput %.2f\n' \
    "$BASELINE" "$bunfinished" "$bridden" "$bwall" "$bratio" "$(echo "$ratio / $bratio" | bc -l)"
fi
