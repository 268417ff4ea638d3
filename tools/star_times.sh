#!/usr/bin/env bash
# Measures the autopilot's time on every level, the figures the level stars are made from, and writes
# them to content/levels/star_times.json (then run build/tools/contentgen/contentgen content, which
# turns them into the three-star and two-star times of the ride scene).
#
#   tools/star_times.sh [build-dir]
#
# For each level: the autopilot's own ride (--autopilot, the time the level checker verifies), and the
# autopilot pressing keys as a person does in a window (--keys autopilot, frame seeds 1 to 3), whose
# best time is kept as the evidence that a person's hands reach the three-star time. A level the
# autopilot does not finish stops the script (exit 1): its stars cannot be made.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
bin="$build/app/throttle"
[ -x "$bin" ] || { echo "star_times: no game at $bin (run tools/build.sh)" >&2; exit 2; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
count=$(python3 -c 'import json,sys; print(len(json.load(open("content/levels/levels.json"))["levels"]))')
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT

time_of() {  # the finish time from the runner's result line, or nothing
  sed -n 's/^level [0-9]*: finished in \([0-9.]*\) s.*/\1/p' | tail -1
}

rows=()
for level in $(seq 1 "$count"); do
  pilot=$("$bin" --ride "$level" --autopilot --save-dir "$save" 2>/dev/null | time_of || true)
  [ -n "$pilot" ] || { echo "star_times: the autopilot did not finish level $level" >&2; exit 1; }
  best=""
  for seed in 1 2 3; do
    t=$("$bin" --ride "$level" --keys autopilot --frame-seed "$seed" --save-dir "$save" 2>/dev/null | time_of || true)
    if [ -n "$t" ] && { [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; }; then best=$t; fi
  done
  echo "level $level: autopilot $pilot s, on keys ${best:-none} s" >&2
  rows+=("{\"level\": $level, \"autopilot\": $pilot, \"autopilotOnKeys\": ${best:-null}}")
done

{
  echo "{"
  echo " \"about\": \"The autopilot's finish time on each level (tools/star_times.sh): --autopilot, and the best of three rides with --keys autopilot (frame seeds 1-3). contentgen makes the star times from the first.\","
  echo " \"levels\": ["
  for i in "${!rows[@]}"; do
    sep=","; [ "$i" -eq $((${#rows[@]} - 1)) ] && sep=""
    echo "  ${rows[$i]}$sep"
  done
  echo " ]"
  echo "}"
} > content/levels/star_times.json
echo "star_times: wrote content/levels/star_times.json ($count levels)" >&2
