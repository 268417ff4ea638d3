#!/usr/bin/env bash
# A person's session with the game, played by xdotool on a virtual display (xvfb-run):
# the level screen, a click on level 7, the throttle held (up arrow) with a lean forward and back,
# the crash that riding level 7 flat out ends in, the respawn at the checkpoint, and the ride on to
# the finish with the throttle feathered, or as far as it gets (a ride lost after five respawns is
# reported as such). Pictures are taken along the way
# with the game's own F12 key, the game's log is kept, and a summary says which steps were seen.
# Exit status 0 when the level was chosen, the ride started, crashed, respawned and ended (finish or
# game over), and the game quit cleanly.
#
#   tools/play_session.sh [OUT_DIR]        (default: build/play_session)
#
# Needs a built game (tools/build.sh); THROTTLE_BIN overrides the binary. Software GL is slow, so the
# waits are generous and keyed on the game's log lines ("ride: start", "ride: crash", ...).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build/play_session}
BIN=${THROTTLE_BIN:-build/app/throttle}

if [ -z "${PLAY_SESSION_ON_DISPLAY:-}" ]; then
  [ -x "$BIN" ] || { echo "play_session: no game at $BIN (run tools/build.sh)" >&2; exit 2; }
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
    { echo "play_session: needs xvfb-run and xdotool (tools/setup.sh --session installs them)" >&2; exit 2; }
  export PLAY_SESSION_ON_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
LOG="$OUT/game.log"
SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$BIN" --save-dir "$OUT/save" --shot-dir "$OUT" >"$LOG" 2>&1 &
GAME=$!

say() { printf '[%6.1fs] %s\n' "$(awk "BEGIN{print $(date +%s.%N) - $START}")" "$*"; }
START=$(date +%s.%N)
# wait_for PATTERN SECONDS: until the game's log has a line matching PATTERN.
wait_for() {
  local until=$(( $(date +%s) + $2 ))
  while ! grep -q -- "$1" "$LOG"; do
    kill -0 "$GAME" 2>/dev/null || return 1
    [ "$(date +%s)" -lt "$until" ] || return 1
    sleep 0.2
  done
}
shots=0
shot() {
  xdotool key --window "$WID" F12
  shots=$((shots + 1))
  local want
  want=$(printf '%s/shot_%03d.png' "$OUT" "$shots")
  for _ in $(seq 50); do [ -s "$want" ] && break; sleep 0.1; done
  if [ -s "$want" ]; then mv "$want" "$OUT/$(printf '%02d' "$shots")_$1.png"; say "picture: $1"; else say "picture $1 missing"; fi
}
declare -A seen=()
step() { if wait_for "$2" "$3"; then seen[$1]=yes; say "$1"; else seen[$1]=no; say "$1: not seen within $3 s"; fi; }

WID=$(timeout 60 xdotool search --sync --name '^Throttle$' | head -1) || { echo "play_session: the window never opened"; cat "$LOG"; exit 1; }
xdotool windowfocus --sync "$WID"
say "window $WID open"
sleep 2
shot level_picker

# Level 7: the third button of the second row of the 4 x 3 grid.
xdotool mousemove --window "$WID" 413 448 click 1
step "level 7 chosen" "level picker: level 7" 20
sleep 4
shot ride_waiting

xdotool keydown --window "$WID" Up
step "ride started" "ride: start" 20
sleep 2
xdotool keydown --window "$WID" Right; sleep 0.3; xdotool keyup --window "$WID" Right
say "leaned forward"
sleep 1.5
xdotool keydown --window "$WID" Left; sleep 0.25; xdotool keyup --window "$WID" Left
say "leaned back"
shot riding

step "crashed" "ride: crash" 150
sleep 0.5
shot crash
step "respawned" "ride: respawn" 60
sleep 1
shot respawned
# Having crashed riding flat out, the player feathers the throttle from here on: two seconds open,
# a moment closed, which keeps the front wheel down over the crates.
(
  while ! grep -q "ride: finish\|ride: game over" "$LOG" && kill -0 "$GAME" 2>/dev/null; do
    sleep 2; xdotool keyup --window "$WID" Up; sleep 0.4; xdotool keydown --window "$WID" Up
  done
) &
FEATHER=$!
step "ride ended" "ride: finish\|ride: game over" 240
wait "$FEATHER" 2>/dev/null || true
xdotool keyup --window "$WID" Up
seen["reached the finish"]=$(grep -q "ride: finish" "$LOG" && echo yes || echo no)
sleep 1
shot ride_end

kill -TERM "$GAME" 2>/dev/null || true  # SDL turns it into a quit request
exit_code=0
wait "$GAME" || exit_code=$?
seen["clean exit"]=$([ "$exit_code" -eq 0 ] && grep -q "ran .* frames" "$LOG" && echo yes || echo no)

echo
echo "play session summary ($OUT)"
all=yes
for k in "level 7 chosen" "ride started" "crashed" "respawned" "ride ended" "clean exit"; do
  printf '  %-20s %s\n' "$k" "${seen[$k]:-no}"
  [ "${seen[$k]:-no}" = yes ] || all=no
done
printf '  %-20s %s\n' "reached the finish" "${seen["reached the finish"]:-no}"
grep -E "ride: |level picker" "$LOG" | sed 's/^/  log: /'
echo "  pictures: $(ls "$OUT"/*.png 2>/dev/null | wc -l)"
[ "$all" = yes ]
