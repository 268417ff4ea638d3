#!/usr/bin/env bash
# A person at the level screen (--scene LevelPicker), on a virtual display: F12 takes a picture
# (numbered on after the pictures an earlier session left), Escape asks before quitting, any other key
# answers no, and Escape twice quits. Prints one line per step seen; WindowSessionTest checks them
# and the pictures.
#   tests/app/back_key_session.sh GAME OUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2"
if [ -z "${BACK_KEY_ON_DISPLAY:-}" ]; then
  export BACK_KEY_ON_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
LOG="$OUT/game.log"
# Under the sanitizers the desktop libraries (D-Bus, Mesa) leave blocks the leak check would blame.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$BIN" --scene LevelPicker --save-dir "$OUT/save" --shot-dir "$OUT" >"$LOG" 2>&1 &
GAME=$!
trap 'kill "$GAME" 2>/dev/null || true' EXIT
WID=$(timeout 60 xdotool search --sync --name '^Throttle$' | head -1) || { echo "no window"; cat "$LOG"; exit 1; }
xdotool windowfocus --sync "$WID"
sleep 2
wait_file() { for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
xdotool key --window "$WID" F12
wait_file "$OUT/shot_004.png" && echo "picture 4 written"
xdotool key --window "$WID" Escape
sleep 1
kill -0 "$GAME" 2>/dev/null && echo "running after one Escape"
xdotool key --window "$WID" F12
wait_file "$OUT/shot_005.png" && echo "picture 5 written"
xdotool key --window "$WID" space
sleep 1
kill -0 "$GAME" 2>/dev/null && echo "running after another key"
xdotool key --window "$WID" Escape
sleep 1
xdotool key --window "$WID" Escape
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$GAME" || code=$?
trap - EXIT
echo "game exited with $code"
