#!/usr/bin/env bash
# A person's session with the game, played by xdotool on a virtual display (xvfb-run), from a fresh
# install (an empty save folder) on: three starts of the game on one save folder.
#
#   1. First start: the splash, the consent dialog (yes), the fake loading, the language choice
#      (English), the main menu; the settings, music switched off; PLAY, the rider; the shop (a rider
#      the ten coins do not cover: the notice; a coin pack through the desktop test store's sheet; a
#      medic pack from the item store; the pistol's damage upgraded; the second rider bought with the
#      400 coins left); RIDE: the level selection with only level 1 open. Level 1: TAP TO PLAY and the tutorial card, a tap, the
#      throttle held to the finish: the won card. Its "next" opens the menu on the level selection,
#      level 2 open now.
#      Level 2: reversing (down arrow) off the back of the start line drops the rider into the pit (the
#      crash notice); he respawns at the start (the respawn notice). Then the throttle is held (up
#      arrow); Esc pauses (the pause card, the clock stopped), its STORE opens the item store over the
#      paused ride and closes back to the card, Esc again resumes, and the ride goes on
#      to the finish: the won card with the time, score, best score, coins and reward. Its restart
#      button rides the level again; the restarted level's home button (in the pause card) goes to the
#      second menu scene "MainMenu".
#   2. Second start on the same save folder: no consent dialog, no language choice; the main menu with
#      the music still off; the second rider still the one chosen; the level selection with levels 1
#      to 3 open.
#   3. Third start, on the developer level screen (--scene LevelPicker): level 6 ridden flat out, which
#      no rider survives: after the fifth respawn the failed card.
#   (The pause card's HOME of start 1 leaves for the second menu scene "MainMenu"; the won card's NEXT
#   for "main_menu".)
#
# The menu-scene session (--menu-scene): the second menu, reached from a level as a player reaches it.
#
#   1. Level 1 from the level screen (--scene LevelPicker); TAP TO PLAY, then the pause card's HOME
#      ("Mainmenu") leaves for the menu scene "MainMenu".
#   2. PLAY opens the rider shop: the next rider is for sale (BUY: not enough coins yet, the notice),
#      back to the first rider, SELECT; the worlds; the airport; its level 1.
#   3. The loading panel, the level (the menu's own level scene "AirportLevel_1"): TAP TO PLAY, the
#      throttle held to the finish, the won card with the ride's stars.
#   4. The won card's home goes back to the menu, which opens on the airport: the stars on level 1's
#      card, level 2 open.
#
# Pictures are taken along the way with the game's own F12 key, the game's logs are kept (game_1.log,
# ...: one per start), and a summary says which steps were seen. Exit status 0 when every step was
# seen and the game quit cleanly each time.
#
#   tools/play_session.sh [--menu-scene] [OUT_DIR] [WIDTHxHEIGHT]
#       (default: build/play_session, build/play_session_menu with --menu-scene; 1280x720)
#
# Needs a built game (tools/build.sh); THROTTLE_BIN overrides the binary. Software GL is slow, so the
# waits are generous and keyed on the game's log lines ("round: level 2 ready", "ride: start", ...).
# Menu buttons are found in the scene files by tools/ui_point.py, where a person would tap them.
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
SAVE="$OUT/save"
LOG=""
GAME=""
WID=""
starts=0

say() { printf '[%6.1fs] %s\n' "$(awk "BEGIN{print $(date +%s.%N) - $START}")" "$*"; }
START=$(date +%s.%N)
# count PATTERN: lines of the current start's log matching PATTERN.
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
# shot NAME: a picture by F12 (each start of the game numbers its own from shot_001.png; every one is
# renamed as soon as it is written, so the one there is the one just asked for).
shot() {
  xdotool key --window "$WID" F12
  shots=$((shots + 1))
  local want=""
  for _ in $(seq 50); do
    want=$(compgen -G "$OUT/shot_*.png" | head -1 || true)
    # Written in full once the game's log says so.
    [ -n "$want" ] && grep -q "screenshot written to $want" "$LOG" && break
    want=""
    sleep 0.1
  done
  if [ -n "$want" ]; then mv "$want" "$OUT/$(printf '%02d' "$shots")_$1.png"; say "picture: $1"; else say "picture $1 missing"; fi
}
declare -A seen=()
order=()
# step NAME PATTERN SECONDS [N]: waits for the log line and records whether it came.
step() {
  order+=("$1")
  if wait_for "$2" "$3" "${4:-1}"; then seen[$1]=yes; say "$1"; else seen[$1]=no; say "$1: not seen within $3 s"; fi
}
# check NAME CONDITION...: records whether the command succeeds.
check() {
  local name=$1
  shift
  order+=("$name")
  if "$@"; then seen[$name]=yes; say "$name"; else seen[$name]=no; say "$name: no"; fi
}
# A click at canvas units (1280 x 720 reference, y down from the top): the canvas scales by
# sqrt(W/1280 * H/720) and the top-centre anchored cards sit in the middle of the screen's width.
click_card() {
  read -r x y < <(awk -v cx="$1" -v cy="$2" -v w="$W" -v h="$H" \
    'BEGIN { s = sqrt(w / 1280 * h / 720); printf "%d %d\n", w / 2 + (cx - 640) * s, cy * s }')
  xdotool mousemove --window "$WID" "$x" "$y" click 1
}
# click_ui SCENE PATH: a click on the middle of a UI object of a scene, placed as the scene file says.
click_ui() {
  local x y
  read -r x y < <(python3 tools/ui_point.py "$1" "$2" "$SIZE")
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

# launch [ARGS...]: starts the game on the session's save folder and waits for its window.
launch() {
  starts=$((starts + 1))
  LOG="$OUT/game_$starts.log"
  SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$BIN" --save-dir "$SAVE" --shot-dir "$OUT" --size "$SIZE" "$@" >"$LOG" 2>&1 &
  GAME=$!
  WID=$(timeout 60 xdotool search --sync --name '^Throttle$' | head -1) ||
    { echo "play_session: the window never opened"; cat "$LOG"; exit 1; }
  xdotool windowfocus --sync "$WID"
  say "start $starts: window $WID open ($SIZE)"
}
# quit NAME: asks the game to quit as closing its window does; records a clean exit.
quit() {
  kill -TERM "$GAME" 2>/dev/null || true  # SDL turns it into a quit request
  local code=0
  wait "$GAME" || code=$?
  order+=("$1")
  seen[$1]=$([ "$code" -eq 0 ] && grep -q "ran .* frames" "$LOG" && echo yes || echo no)
  say "$1: exit status $code"
  # The next start's window must not be mistaken for this one's.
  for _ in $(seq 50); do xdotool search --name '^Throttle$' >/dev/null 2>&1 || break; sleep 0.1; done
}

# summary PATTERN LOG...: what was seen, the log lines matching PATTERN of each start, the pictures;
# exit status 0 when everything was seen.
summary() {
  local pattern=$1 all=yes
  shift
  echo
  echo "play session summary ($OUT)"
  for k in "${order[@]}"; do
    printf '  %-32s %s\n' "$k" "${seen[$k]:-no}"
    [ "${seen[$k]:-no}" = yes ] || all=no
  done
  for l in "$@"; do
    echo "  $(basename "$l"):"
    grep -E "$pattern" "$l" | sed 's/^/    log: /'
  done
  echo "  pictures: $(ls "$OUT"/*.png 2>/dev/null | wc -l)"
  [ "$all" = yes ]
}

if [ "$MODE" = menu ]; then
  launch --scene LevelPicker
  sleep 2
  shot level_picker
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
  quit "clean exit"
  summary "ride: |level picker|round: |menu: |loading: |stars: " "$LOG"
  exit $?
fi

# --- start 1: a fresh install -------------------------------------------------------------------------
launch
shot splash
step "consent asked" "preloading: asking for consent" 30
sleep 1
shot consent
click_ui Preloading PreloadingCanvas/ConsentDialog/ConsentCard/ConsentYes
step "consent given" "preloading: consent given" 10
sleep 0.5
shot loading
step "language choice" "main menu: ready (language choice)" 60
sleep 2
shot language_choice
click_ui main_menu MenuCanvas/LanguagesPanel/Language1
step "English chosen" "main menu: language 1 chosen" 10
sleep 1.5
shot main_menu
click_ui main_menu MenuCanvas/MainMenuPanel/Settings
sleep 1.5
click_ui main_menu MenuCanvas/SettingsPanel/SettingsCard/SoundSettingsSlot/SoundSettings/MusicToggle
step "music off" "sound settings: music off" 10
sleep 1
shot settings_music_off
click_ui main_menu MenuCanvas/SettingsPanel/SettingsCard/SettingsClose
sleep 1
click_ui main_menu MenuCanvas/MainMenuPanel/Play
sleep 1.5
shot rider
# The shop, from the ten coins of a fresh install: the second rider is for sale (BUY: the notice),
# GET COINS: the coin packs, one through the desktop test store's sheet (+500); the item store, a
# medic pack (-50); the weapons, the pistol's damage up a level (-60); the second rider for the 400
# left; RIDE.
click_ui main_menu MenuCanvas/CharacterSelection/NextButton
sleep 2.5
shot rider_2_for_sale
click_ui main_menu MenuCanvas/CharacterSelection/Rider_2/Card/Locked/BuyButton
sleep 1
shot not_enough_coins
click_ui main_menu MenuCanvas/CharacterSelection/NotEnoughCoins/Card/GetCoinsButton
sleep 1.5
shot coin_packs
# The first pack's row stands where the rows' template does.
click_ui main_menu MenuCanvas/CoinPackPanel/Popup/Card/Packs/PackRow/BuyButton
step "coin pack asked for" 'store: buying "coins_500"' 10
sleep 0.5
shot test_store_sheet
# The sheet's BUY: right of the middle, below it (the sheet is laid out in pixels).
xdotool mousemove --window "$WID" $((W / 2 + 140)) $((H / 2 + 110)) click 1
step "coin pack bought" "shop: coin pack \"coins_500\": +500 coins, balance 510" 10
sleep 1
shot coin_pack_bought
click_ui main_menu MenuCanvas/CoinPackPanel/Popup/Card/Close
sleep 2
click_ui main_menu MenuCanvas/CharacterSelection/StoreButton
sleep 1.5
click_ui main_menu "MenuCanvas/StorePanel/Popup/Card/MEDIC PACK_1/Buy"
step "medic pack bought" "shop: medic pack x1 bought for 50 coins, 460 left" 10
sleep 0.5
shot item_store_bought
click_ui main_menu MenuCanvas/StorePanel/Popup/Card/Close
sleep 1
click_ui main_menu MenuCanvas/CharacterSelection/WeaponsButton
sleep 2
click_ui main_menu MenuCanvas/Weapon_Selection/Weapon_1/Card/Unlocked/DAMAGERow/UpgradeButton
step "pistol upgraded" "shop: weapon_1_damage upgraded to 2 for 60 coins, 400 left" 10
sleep 0.5
shot weapon_upgraded
click_ui main_menu MenuCanvas/Weapon_Selection/Header/Back
sleep 2.5
click_ui main_menu MenuCanvas/CharacterSelection/NextButton
sleep 2.5
click_ui main_menu MenuCanvas/CharacterSelection/Rider_2/Card/Locked/BuyButton
step "rider 2 bought with the last coins" "shop: rider 2 bought for 400 coins, 0 left" 10
sleep 0.5
shot rider_2_bought
click_ui main_menu MenuCanvas/CharacterSelection/Rider_2/Card/Unlocked/RideButton
sleep 2.5
shot level_selection_first
click_ui main_menu MenuCanvas/LevelSelection/LevelView/Levels/Level_1
step "level 1 chosen" "main menu: level 1 chosen" 10
step "level 1 waiting on tap" "round: level 1 ready" 60
sleep 3
shot tap_to_play_and_tutorial
xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "level 1 tap to play" "ride: start" 20
xdotool keydown --window "$WID" Up
sleep 3
shot level_1_riding
step "level 1 finished" "ride: finish" 240
xdotool keyup --window "$WID" Up
step "level 1 won card" "round: level 1 won" 10
sleep 3
shot level_1_won
# The won card's next button (the wide one at the right of its three).
click_ui Airport_1 OverlayCanvas/LevelWonPanel/Results/WonButtons/Next
step "next: the level selection" "main menu: ready (level selection)" 60
sleep 2.5
shot level_selection_level_2_open

# Level 2 from the level selection: a crash, a respawn, a pause, won, restarted.
click_ui main_menu MenuCanvas/LevelSelection/LevelView/Levels/Level_2
step "level 2 chosen" "main menu: level 2 chosen" 10
step "level 2 waiting on tap" "round: level 2 ready" 60
sleep 3
shot tap_to_play_level_2

xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "level 2 tap to play" "ride: start" 20 2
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
# The pause card's STORE: the item store over the paused ride; closed, the card is still up.
click_ui Airport_1 OverlayCanvas/PausePanel/Store
sleep 1.5
shot pause_store
click_ui Airport_1 OverlayCanvas/StorePanel/Popup/Card/Close
sleep 1
check "still paused under the store" [ "$(count "ride: resumed")" -eq 0 ]
key Escape
step "resumed" "ride: resumed" 10
# Let go and press again, a moment apart (a release and a press within one frame leave the rider
# input at no throttle while the key is held: a person's quick re-press can hit that).
xdotool keyup --window "$WID" Up
sleep 0.3
xdotool keydown --window "$WID" Up
sleep 4
shot riding_on
step "level 2 finished" "ride: finish" 240 2
xdotool keyup --window "$WID" Up
step "level 2 won card" "round: level 2 won" 10
sleep 2
shot won

# The won card's restart button (the circular arrow, second of its three buttons).
click_card 856 270
step "restarted" "round: level 2 ready" 30 2
sleep 2
shot restarted
xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "restarted ride" "ride: start" 20 3
sleep 0.5
key Escape
step "paused again" "ride: paused" 10 2
pause_home
step "home: the menu scene" "menu: main menu" 40
sleep 2.5
shot menu_scene_after_home
quit "first start ended cleanly"
log_1=$LOG

# --- start 2: the same save folder again -------------------------------------------------------------
launch
step "second start: the main menu" "main menu: ready (main menu)" 60
check "no consent asked again" [ "$(count "asking for consent")" -eq 0 ]
sleep 2.5
shot second_start_main_menu_music_off
click_ui main_menu MenuCanvas/MainMenuPanel/Play
sleep 2.5
shot second_start_rider_2_chosen
click_ui main_menu MenuCanvas/CharacterSelection/Rider_2/Card/Unlocked/RideButton
sleep 2.5
shot second_start_levels_1_to_3_open
quit "second start ended cleanly"
log_2=$LOG

# --- start 3: the developer level screen, level 6 ridden flat out, failed -----------------------------
launch --scene LevelPicker
step "level picker" "level picker: open" 60
sleep 2
shot level_picker
# Level 6: its button where the level screen's scene file places it.
click_ui LevelPicker PickerCanvas/Level06
step "level 6 chosen" "level picker: level 6" 20
step "level 6 waiting" "round: level 6 ready" 30
sleep 2
xdotool mousemove --window "$WID" $((W / 2)) $((H / 2)) click 1
step "level 6 ride" "ride: start" 20
xdotool keydown --window "$WID" Up
step "fifth respawn" "ride: game over" 240
xdotool keyup --window "$WID" Up
step "failed card" "round: level 6 failed" 10
sleep 2
shot failed
quit "third start ended cleanly"

summary "ride: |level picker|round: |main menu: |menu: |preloading: |splash: " "$log_1" "$log_2" "$LOG"
