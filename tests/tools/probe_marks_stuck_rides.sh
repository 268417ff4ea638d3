#!/usr/bin/env bash
# The difficulty probe on two small levels of its own: on flat ground no throttle at all leaves the
# bike standing (S) and a steady one finishes (0); against a wall too high to climb a steady throttle
# loses the ride (X) without the probe calling it stuck.
#   tests/tools/probe_marks_stuck_rides.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r content "$tmp/content"
cat >"$tmp/content/levels/levels.json" <<'JSON'
{"levels": [
 {"world": "Airport", "course": [["flat", 40]]},
 {"world": "Airport", "course": [["flat", 30], ["gap", 0.5, -6], ["flat", 20]]}
]}
JSON
rm -f "$tmp"/content/levels/Level_*.json
"$BUILD/tools/contentgen/contentgen" "$tmp/content"
out=$(PROBE_CONTENT="$tmp/content" PROBE_THROTTLES="0 0.6" tools/difficulty_probe.sh "$BUILD")
echo "$out"
fail=0
expect() {  # table title, level, cells
  local row
  row=$(awk -v t="$1" -v l="$2" '$0 ~ t { on = 1; next } on && $1 == l { $1 = ""; print; exit }' <<<"$out" | xargs)
  if [ "$row" != "$3" ]; then echo "FAIL: $1, level $2: got '$row', want '$3'"; fail=1; fi
}
expect "^steady" 1 "S 0"
expect "^steady" 2 "S X"
if grep -q "^keys" <<<"$out"; then
  expect "^keys" 1 "- 0"
  expect "^keys" 2 "- X"
fi
exit $fail
