#!/usr/bin/env bash
# How forgiving each shipped level is: rides every level headless holding one steady throttle (no
# lean, no brake) for each of several throttle settings, and prints a table of the respawns used, X
# where the ride was lost (five respawns, or not at the finish within 120 s) and S where it got stuck
# (neither finished nor lost, the bike standing still for 5 s). A level that only a narrow band of
# steady speeds finishes asks the player to pick his speed; one that any speed finishes is a warm-up.
#
# The first table feeds the throttle axis its value at every physics step. The second rides as a
# person's keyboard does it: the up arrow pressed and released through the window's event path at a
# window's frame times, held for the given share of every half second (1.0: held all the way).
#
#   tools/difficulty_probe.sh [BUILD_DIR] [LEVEL...]   (default: build, every level; run tools/build.sh first)
#   PROBE_JOBS=N          rides at once (default 8)
#   PROBE_THROTTLES="..." the throttle settings (default 0.3 to 1.0 in tenths; 0 rides no key at all)
#   PROBE_CONTENT=DIR     another content folder (the test of the probe rides its own small levels)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
shift || true
BIN=$BUILD/app/throttle
[ -x "$BIN" ] || { echo "difficulty_probe: no game at $BIN (run tools/build.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
CONTENT=${PROBE_CONTENT:-content}
if [ $# -gt 0 ]; then
  levels="$*"
else
  levels=$(seq 1 "$(python3 -c "import json,sys; print(len(json.load(open(sys.argv[1] + '/levels/levels.json'))['levels']))" "$CONTENT")")
fi
throttles=${PROBE_THROTTLES:-"0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"}
keys=0
if "$BIN" --help 2>&1 | grep -q -- "--keys"; then keys=1; fi

# One ride: mode (axis|keys), level, throttle -> a cell in $work/<mode>_<level>_<throttle>.
ride() {
  local mode=$1 level=$2 t=$3 dir="$work/$1_$2_$3" args=(--content "$CONTENT")
  mkdir -p "$dir"
  if [ "$mode" = keys ] && awk -v t="$t" 'BEGIN { exit !(t <= 0) }'; then
    echo - >"$work/$1_$2_$3.cell"  # no key held at all is no key ride
    return
  fi
  if [ "$mode" = axis ]; then
    # A record of 120 s of (lean 0, throttle t) pairs, one per physics step.
    python3 -c "import json,sys; json.dump({'level': $level, 'character': 1, 'hashes': [], 'axes': [0.0, $t] * 6000}, sys.stdout)" >"$dir/tape.json"
    args+=(--replay "$dir/tape.json")
  else
    args+=(--keys "throttle:$t")
  fi
  # A little over 120 s of frames: what finishes later counts as lost anyway.
  args+=(--frames 7300)
  local line
  line=$(ALSOFT_DRIVERS=null "$BIN" --headless --save-dir "$dir/save" --ride "$level" "${args[@]}" 2>/dev/null | grep "^level" || true)
  local cell=X
  case "$line" in
    *finished\ in*)
      cell=$(sed -n 's/.*finished in \([0-9.]*\) s, respawns \([0-9]*\).*/\1 \2/p' <<<"$line")
      # Lost when the finish came after 120 s of riding.
      awk -v c="$cell" 'BEGIN { split(c, a, " "); exit !(a[1] <= 120) }' && cell=${cell#* } || cell=X ;;
    *stuck*) cell=S ;;
  esac
  echo "$cell" >"$work/$1_$2_$3.cell"
}
export -f ride
export work BIN CONTENT

jobs=()
for level in $levels; do
  for t in $throttles; do
    jobs+=("axis $level $t")
    [ $keys = 1 ] && jobs+=("keys $level $t")
  done
done
printf '%s\n' "${jobs[@]}" | xargs -P "${PROBE_JOBS:-8}" -L 1 bash -c 'ride "$@"' _

table() {
  printf 'level'; for t in $throttles; do printf '%6s' "$t"; done; echo
  for level in $levels; do
    printf '%5s' "$level"
    for t in $throttles; do printf '%6s' "$(cat "$work/$1_${level}_$t.cell")"; done
    echo
  done
}
echo "steady throttle (axis value every physics step)"
table axis
if [ $keys = 1 ]; then
  echo
  echo "keys (up arrow held for the share of every 0.5 s, at a window's frame times)"
  table keys
fi
