#!/usr/bin/env bash
# How forgiving each shipped level is: rides every level headless holding one steady throttle
# (no lean, no brake) for each of several throttle settings, and prints a table of the respawns
# used, or X where the ride was lost (five respawns, or not at the finish within 120 s). A level that only a narrow band of steady speeds finishes
# asks the player to pick his speed; one that any speed finishes is a warm-up.
#
#   tools/difficulty_probe.sh [BUILD_DIR]     (default: build; run tools/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build}/app/throttle
[ -x "$BIN" ] || { echo "difficulty_probe: no game at $BIN (run tools/build.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(python3 -c "import json; print(len(json.load(open('content/levels/levels.json'))['levels']))")
throttles="0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"
printf 'level'; for t in $throttles; do printf '%6s' "$t"; done; echo
for level in $(seq 1 "$levels"); do
  printf '%5s' "$level"
  for t in $throttles; do
    # A record of 120 s of (lean 0, throttle t) pairs, one per physics step.
    python3 -c "import json,sys; json.dump({'level': $level, 'character': 1, 'hashes': [], 'axes': [0.0, $t] * 6000}, sys.stdout)" >"$work/tape.json"
    line=$(ALSOFT_DRIVERS=null "$BIN" --headless --save-dir "$work/save" --ride "$level" --replay "$work/tape.json" 2>/dev/null | grep "^level" || true)
    case "$line" in
      *finished*) printf '%6s' "$(sed -n 's/.*respawns \([0-9]*\).*/\1/p' <<<"$line")" ;;
      *) printf '%6s' X ;;
    esac
  done
  echo
done
