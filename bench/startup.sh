#!/usr/bin/env bash
# Start-up of fresh processes: how long until the first ride frame.
#
#   bench/startup.sh              5 runs of each, alternating
#   RUNS=9 CPUS=4-7 bench/startup.sh
#   BASELINE=/other/build/app/throttle bench/startup.sh   the same runs of another build, alternating,
#                                                         and the ratios ours / baseline
#
# headless: `throttle --ride 1 --autopilot --frames 2` (null sound and renderer, as the level checker
#   runs). Goal: riding within 60 ms.
# windowed: `throttle --ride 1 --autopilot --frames 2 --screenshot F` in a window on the off-screen
#   driver (GL on llvmpipe, OpenAL on its wave writer into /dev/null: a device that plays, so real
#   clips; the game refuses OpenAL's null driver, which plays to nobody, as it does a missing card). The picture is
#   of the second frame, so writing it is not counted in the first. Goal: the first ride frame within
#   300 ms.
# Each with the sound cache warm (the user's cache folder, as every start after the first), and the
# windowed run once more with it empty (a machine's first start, every clip synthesized).
# Two figures per run: "first frame" is the game's own line (from the start of main to the end of the
# first frame), "process" the wall time of the whole process from exec to exit (loading, the first
# frame, writing the picture, tear-down): an upper bound. Medians printed; appended to
# bench/results/<host>-startup.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-5}
THROTTLE=${THROTTLE:-build/app/throttle}
CPUS=${CPUS:-}
[ -x "$THROTTLE" ] || { echo "build the game first: tools/build.sh throttle" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "$CPUS" ] && pin=(taskset -c "$CPUS")
export SDL_VIDEODRIVER=offscreen
unset ALSOFT_DRIVERS
printf '[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n' >"$work/alsoft.conf"
export ALSOFT_CONF=$work/alsoft.conf

BASELINE=${BASELINE:-}
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "no program at BASELINE=$BASELINE" >&2; exit 2; }

run() {  # mode [program] -> "first_ms process_ms"
  local mode=$1 bin=${2:-$THROTTLE}
  local args=(--ride 1 --autopilot --frames 2 --save-dir "$work/save${2:+-baseline}")
  [ "$mode" = headless ] && args+=(--headless) || args+=(--screenshot "$work/first.png")
  local t0 t1
  t0=$(date +%s%N)
  "${pin[@]}" "$bin" "${args[@]}" >"$work/out" 2>&1 || true
  t1=$(date +%s%N)
  local first
  first=$(grep -o 'first frame after [0-9.]* ms' "$work/out" | grep -o '[0-9.]*' | head -1 || true)
  echo "${first:-nan} $(( (t1 - t0) / 1000 ))"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

XDG_CACHE_HOME=$work/cache run windowed >/dev/null  # warms the sound cache and the file cache
[ -z "$BASELINE" ] || XDG_CACHE_HOME=$work/bcache run windowed "$BASELINE" >/dev/null
declare -a hf hp wf wp cf cp bhf bhp bwf bwp bcf bcp
ms() { echo "$1 / 1000" | bc -l; }
one() {  # who(ours|baseline) kind(headless|windowed|empty): one run, its figures kept
  local who=$1 kind=$2 f p cache=$work/cache bin=""
  [ "$who" = baseline ] && { cache=$work/bcache; bin=$BASELINE; }  # the baseline's clips may be named otherwise
  [ "$kind" = empty ] && rm -rf "$cache"
  read -r f p <<<"$(XDG_CACHE_HOME=$cache run "${kind/empty/windowed}" ${bin:+"$bin"})"
  case $who-$kind in
    ours-headless) hf+=("$f"); hp+=("$(ms "$p")") ;;
    ours-windowed) wf+=("$f"); wp+=("$(ms "$p")") ;;
    ours-empty) cf+=("$f"); cp+=("$(ms "$p")") ;;
    baseline-headless) bhf+=("$f"); bhp+=("$(ms "$p")") ;;
    baseline-windowed) bwf+=("$f"); bwp+=("$(ms "$p")") ;;
    baseline-empty) bcf+=("$f"); bcp+=("$(ms "$p")") ;;
  esac
  [ "$kind" = empty ] && XDG_CACHE_HOME=$cache run windowed ${bin:+"$bin"} >/dev/null  # warm again for the next round
  return 0
}
for i in $(seq 1 "$RUNS"); do
  # With a baseline, who goes first swaps every round: a slot that runs right after another process's
  # writes or exit is not always the same program's.
  order=ours
  [ -n "$BASELINE" ] && { [ $((i % 2)) -eq 1 ] && order="ours baseline" || order="baseline ours"; }
  for kind in headless windowed empty; do
    for who in $order; do one "$who" "$kind"; done
  done
done
load=$(cut -d' ' -f1 /proc/loadavg)
printf '%-26s %14s %12s   (medians of %d runs, load %s)\n' run "first frame" process "$RUNS" "$load"
printf '%-26s %11.1f ms %9.1f ms   goal 60 ms\n' "headless ride" "$(median "${hf[@]}")" "$(median "${hp[@]}")"
printf '%-26s %11.1f ms %9.1f ms   goal 300 ms\n' "windowed ride" "$(median "${wf[@]}")" "$(median "${wp[@]}")"
printf '%-26s %11.1f ms %9.1f ms\n' "windowed, empty cache" "$(median "${cf[@]}")" "$(median "${cp[@]}")"
if [ -n "$BASELINE" ]; then
  printf 'baseline %s\n' "$BASELINE"
  for row in "headless ride:hf:hp:bhf:bhp" "windowed ride:wf:wp:bwf:bwp" "windowed, empty cache:cf:cp:bcf:bcp"; do
    IFS=: read -r name a b c d <<<"$row"
    declare -n A=$a B=$b C=$c D=$d
    printf '%-26s %11s ms %9.1f ms   ours/baseline %s (first frame), %s (process)\n' "  $name" \
      "$(median "${C[@]}")" "$(median "${D[@]}")" \
      "$(ratio "$(median "${A[@]}")" "$(median "${C[@]}")")" "$(ratio "$(median "${B[@]}")" "$(median "${D[@]}")")"
    unset -n A B C D
  done
fi
host=$(hostname -s 2>/dev/null || echo machine)
csv=bench/results/$host-startup.csv
[ -f "$csv" ] || echo "date,run,first_frame_ms,process_ms,runs,load1" >"$csv"
stamp=$(date -u +%Y-%m-%dT%H:%M:%SZ)
echo "$stamp,headless,$(median "${hf[@]}"),$(median "${hp[@]}"),$RUNS,$load" >>"$csv"
echo "$stamp,windowed,$(median "${wf[@]}"),$(median "${wp[@]}"),$RUNS,$load" >>"$csv"
echo "$stamp,windowed-empty-cache,$(median "${cf[@]}"),$(median "${cp[@]}"),$RUNS,$load" >>"$csv"
