#!/usr/bin/env bash
# A person's session with the game, played by xdotool on a virtual display (xvfb-run).
#
# The default session: two whole rounds, as a player plays them.
#
#   1. The level screen, a click on level 2; the level waits on TAP TO PLAY with the tutorial card.
#   2. A tap on the screen starts the ride. Reversing (down arrow) off the back of the start line
#      drops the rider into the pit (the crash notice); he respawns at the start (the respawn notice).
#      Then the throttle is held (up arrow); Esc pauses (the pause card, the clock stopped), Esc again
#      resumes, and the ride goes on to the finish: the won card with the time, score, best score,
#      coins and reward. Its restart button rides the level again.
#   3. The restarted level's home button (in the pause card) goes to the level screen; level 6 is
#      ridden flat out, which no rider survives: after the fifth respawn the failed card.
#
# The menu-scene session (--menu-scene): the second menu, reached from a level as a player reaches it.
#
#   1. Level 1 from the level screen; TAP TO PLAY, then the pause card's HOME ("Mainmenu") leaves for
#      the menu scene "MainMenu".
#   2. PLAY opens the rider shop: the next rider is for sale (BUY: not enough coins yet, the notice),
#      back to the first rider, SELECT; the worlds; the airport; its level 1.
#   3. The loading panel, the level (the menu's own level scene "AirportLevel_1"): TAP TO PLAY, the
#      throttle held to the finish, the won card with the ride's stars.
#   4. The won card's home goes back to the menu, which opens on the airport: the stars on level 1's
#      card, level 2 open.
#
# Pictures are taken along the way with the game's own F12 key, the game's log is kept, and a summary
# says which steps were seen. Exit status 0 when every step was seen and the game quit cleanly.
#
#   tools/play_session.sh [--menu-scene] [OUT_DIR] [WIDTHxHEIGHT]
#       (default: build/play_session, build/play_session_menu with --menu-scene; 1280x720)
#
# Needs a built game (tools/build.sh); THROTTLE_BIN overrides the binary. Software GL is slow, so the
# waits are generous and keyed on the game's log lines ("round: level 2 ready", "ride: start", ...).
set -euo pipefail
cd "$(dirname "$0")/.."
MODE=rounds
if [ "${1:-}" = "--menu-scene" ]; then MODE=menu; shift; fi
OUT=${1:-build/play_session$([ "$MODE" = menu ] && echo _menu)}
SIZE=${2:-1280x720}
BIN=${THROTTLE_BIN:-build/app/throttle}
W=${SIZE%x*}
H=${SIZE#*x}

if [ -z "${PLAY_SESSION_ON_DISPLAY:-}" ]; then
  [ -x "$BIN" ] || { echo "play_session: no game at $BIN (run tools/build.sh)" >&2; exit 2; }
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
    { echo "play_session: needs xvfb-run and xdotool (tools/setup.sh --session installs them)" >&2; exit 2; }
  export PLAY_SESSION_ON_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 ${W}x${H}x24" "$0" $([ "$MODE" = menu ] && echo --menu-scene) "$@"
fi

rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
LOG="$OUT/game.log"
SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$BIN" --save-dir "$OUT/save" --shot-dir "$OUT" --size "$SIZE" >"$LOG" 2>&1 &
GAME=$!

say() { printf '[%6.1fs] %s\n' "$(awk "BEGIN{print $(date +%s.%N) - $START}")" "$*"; }
START=$(date +%s.%N)
# count PATTERN: lines of the game's log matching PATTERN.
count() { grep -c -- "$1" "$LOG" || true; }
# wait_for PATTERN SECONDS [N]: until the game's log has N lines (default 1) matching PATTERN.
wait_for() {
  local until=$(( $(date +%s) + $2 )) want=${3:-1}
  while [ "$(count "$1")" -lt "$want" ]; do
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
order=()
# step NAME PATTERN SECONDS [N]: waits for the log line and records whether it came.
step() {
  order+=("$1")
  if wait_for "$2" "$3" "${4:-1}"; then seen[$1]=yes; say "$1"; else seen[$1]=no; say "$1: not seen within $3 s"; fi
}
# A click at canvas units (1280 x 720 reference, y down from the top): the canvas scales by
# sqrt(W/1280 * H/720) and the top-centre anchored cards sit in the middle of the screen's width.
click_card() {
  read -r x y < <(awk -v cx="$1" -v cy="$2" -v w="$W" -v h="$H" \
    'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", w / 2 + (cx - 640) * s, cy * s }')
  xdotool mousemove --window "$WID" "$x" "$y" click 1
}
key() { xdotool key --window "$WID" "$1"; }
# click_at AX AY X Y: a click at canvas units from an anchor of the canvas (AX, AY: 0..1 of its width
# and height from the top left; X, Y: canvas units right and down from there).
click_at() {
  read -r x y < <(awk -v ax="$1" -v ay="$2" -v cx="$3" -v cy="$4" -v w="$W" -v h="$H" \
    'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", (ax * w / s + cx) * s, (ay * h / s + cy) * s }')
  xdotool mousemove --window "$WID" "$x" "$y" click 1
}
# The pause card's home button (third of its buttons, bottom right of the left column); the card is
# wider when it holds the sound settings, so its left edge is read from the scene.
pause_home() {
  local pause_left
  sleep 1.5  # the card drops in before its buttons can be pressed
  pause_left=$(python3 -c "
import json
for o in json.load(open('content/scenes/Airport_1.json'))['objects']:
    for c in o.get('children', []):
        if c.get('name') == 'PausePanel': print(640 - c['set']['RectTransform']['sizeDelta'][0] / 2)")
  click_card "$(awk -v l="$pause_left" 'BEGIN { print l + 252 + 102 }')" 246
}
# finish_summary: quits the game and prints what was seen; exit status 0 when everything was.
finish_summary() {
  kill -TERM "$GAME" 2>/dev/null || true  # SDL turns it into a quit request
  local exit_code=0
  wait "$GAME" || exit_code=$?
  order+=("clean exit")
  seen["clean exit"]=$([ "$exit_code" -eq 0 ] && grep -q "ran .* frames" "$LOG" && echo yes || echo no)
  echo
  echo "play session summary ($OUT)"
  local all=yes
  for k in "${order[@]}"; do
    printf '  %-24s %s\n' "$k" "${seen[$k]:-no}"
    [ "${seen[$k]:-no}" = yes ] || all=no
  done
  grep -E "$1" "$LOG" | sed 's/^/  log: /'
  echo "  pictures: $(ls "$OUT"/*.png 2>/dev/null | wc -l)"
  [ "$all" = yes ]
}

WID=$(timeout 60 xdotool search --sync --name '^Throttle$' | head -1) || { echo "play_session: the window never opened"; cat "$LOG"; exit 1; }
xdotool windowfocus --sync "$WID"
say "window $WID open ($SIZE)"
sleep 2
shot level_picker

if [ "$MODE" = menu ]; then
  # --- a level's pause card, "Mainmenu" ----------------------------------------------------------------
  read -r lx ly < <(awk -v w="$W" -v h="$H" 'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", 121 * s, h / 2 + (330 - 360) * s }')
  xdotool mousemove --window "$WID" "$lx" "$ly" click 1
  step "level 1 chosen" "level picker: level 1" 20
  step "waiting on tap to play" "round: level 1 ready" 30
  sleep 2
  xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
  step "tap to play" "ride: start" 20
  sleep 1
  key Escape
  step "paused" "ride: paused" 10
  sleep 1.5
  shot pause
  pause_home
  step "menu scene" "menu: main menu" 40
  sleep 2
  shot menu_main

  # --- the rider shop, a world, a level ---------------------------------------------------------------
  click_at 0 0 290 296            # PLAY
  step "rider shop" "menu: riders" 10
  sleep 1.5
  shot menu_riders
  click_at 1 0.5 -82 10           # next rider
  sleep 1.2
  shot menu_rider_for_sale
  click_at 0 0 205 556            # BUY: not enough coins yet
  sleep 1.2
  shot menu_not_enough_coins
  click_at 0.5 0.5 0 72           # OK
  sleep 1.2
  click_at 0 0.5 682 10           # back to the first rider
  sleep 1.2
  click_at 0 0 205 556            # SELECT
  sleep 1.5
  shot menu_worlds
  click_at 0 0 181 322            # AIRPORT
  step "world" "menu: world Airport" 10
  sleep 1.5
  shot menu_airport_before
  click_at 0 0 229 227            # level 1
  step "level chosen" "menu: level AirportLevel_1 chosen" 10
  sleep 0.6
  shot menu_loading
  step "level loading" "loading: AirportLevel_1" 20
  step "level ready" "round: level 1 ready" 60 2

  # --- the level, its finish ---------------------------------------------------------------------------
  sleep 2
  xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
  step "second ride" "ride: start" 20 2
  xdotool keydown --window "$WID" Up
  step "finished" "ride: finish" 240
  xdotool keyup --window "$WID" Up
  step "stars saved" "stars: level 1 finished" 10
  step "won card" "round: level 1 won" 10
  sleep 2
  shot won_with_stars

  # --- back to the menu, stars shown -------------------------------------------------------------------
  click_card 768 270              # the won card's home
  step "back on the world" "menu: back on the Airport levels" 40
  sleep 2
  shot menu_airport_stars
  finish_summary "ride: |level picker|round: |menu: |loading: |stars: "
  exit $?
fi

# --- round 1: level 2, a crash, then won ----------------------------------------------------------------
# Level 2: the second button of the first row of the level screen's 4 x 3 grid (left-anchored there).
read -r lx ly < <(awk -v w="$W" -v h="$H" 'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", 267 * s, h / 2 + (330 - 360) * s }')
xdotool mousemove --window "$WID" "$lx" "$ly" click 1
step "level 2 chosen" "level picker: level 2" 20
step "waiting on tap to play" "round: level 2 ready" 30
sleep 3
shot tap_to_play_and_tutorial

xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "tap to play" "ride: start" 20
xdotool keydown --window "$WID" Down
sleep 1.5
shot hud_riding
step "crashed" "ride: crash" 60
xdotool keyup --window "$WID" Down
sleep 0.5
shot crash_notice
step "respawned" "ride: respawn 1" 60
sleep 0.4
shot respawn_notice
xdotool keydown --window "$WID" Up
sleep 2
key Escape
step "paused" "ride: paused" 10
sleep 1.5
shot pause
key Escape
step "resumed" "ride: resumed" 10
# Let go and press again, a moment apart (a release and a press within one frame leave the rider
# input at no throttle while the key is held: a person's quick re-press can hit that).
xdotool keyup --window "$WID" Up
sleep 0.3
xdotool keydown --window "$WID" Up
sleep 4
shot riding_on
step "finished" "ride: finish" 240
xdotool keyup --window "$WID" Up
step "won card" "round: level 2 won" 10
sleep 2
shot won

# The won card's restart button (the circular arrow, second of its three buttons).
click_card 856 270
step "restarted" "round: level 2 ready" 30 2
sleep 2
shot restarted

# --- round 2: home, level 6 ridden flat out, failed ---------------------------------------------------
xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "second ride" "ride: start" 20 2
sleep 0.5
key Escape
step "paused again" "ride: paused" 10 2
pause_home
step "home" "level picker: open" 30 2
sleep 1
read -r lx ly < <(awk -v w="$W" -v h="$H" 'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", 267 * s, h / 2 + (448 - 360) * s }')
xdotool mousemove --window "$WID" "$lx" "$ly" click 1
step "level 6 chosen" "level picker: level 6" 20
step "level 6 waiting" "round: level 6 ready" 30
sleep 2
xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "third ride" "ride: start" 20 3
xdotool keydown --window "$WID" Up
step "fifth respawn" "ride: game over" 240
xdotool keyup --window "$WID" Up
step "failed card" "round: level 6 failed" 10
sleep 2
shot failed

finish_summary "ride: |level picker|round: "
