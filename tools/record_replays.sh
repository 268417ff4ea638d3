#!/usr/bin/env bash
# Re-records the golden ride replays the tests check (after a deliberate change to the bike, the
# physics or the levels). Usage: tools/record_replays.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
# 13 and 19 ride over a seesaw and two bridges: the props must move the same way every time.
for level in 2 5 9 13 19; do
  out="tests/game/ride/replays/level_$(printf %02d "$level").json"
  "$build/app/throttle" --ride "$level" --autopilot --record "$out" --save-dir "$(mktemp -d)"
done
