#!/usr/bin/env bash
# Redraws the pictures in docs/ from the built game, off screen:
#   docs/screenshot_level.png    level 3 ridden by the autopilot, frame 330 (fixed frame time)
#   docs/screenshot_scripts.png  the nine scripts drawn through the UI's Text path
#   docs/screenshot_picker.png   the developer level screen (--scene LevelPicker)
#   docs/screenshot_curved_world.png  level 3 at 5 s, bent at the level's amplitude (top) and flat
#   docs/start_splash.png        the first frame of a start: the splash with its empty bar
#   docs/round_<what>_<W>x<H>.png, at 1280x720 (16:9) and 1024x768 (4:3), the level round:
#     tutorial  the first start: TAP TO PLAY and the tutorial card under the rider
#     hud       level 3 ridden by the autopilot, frame 330: the clock, the counter, speaker and pause
#     won       level 2 ridden by the autopilot to the finish: the won card, its reveal done
#     failed    level 6 ridden flat out (a record of full throttle): the failed card
#   The pause card needs a key press: tools/play_session.sh takes it (docs/round_pause_*.png are its
#   17_pause.png, from `tools/play_session.sh OUT 1280x720` and `... 1024x768`), and so are the
#   start-up's and the first menu's screens after the splash (docs/start_<what>_<W>x<H>.png are its
#   pictures of the same names).
#   docs/menu_<screen>.png       the menu scene "MainMenu" at 1280x720, each screen reached through its
#                                buttons (coins, and stars on levels 1 to 3, set before it opens)
#   docs/menu_session_*.png      the menu-scene play session's pictures (tools/play_session.sh
#                                --menu-scene): the won card with the ride's stars, the world after it
#   docs/level_airport.png       level 6 (the first third of the levels), frame 250
#   docs/level_forest.png        level 14 (the second third), frame 520
#   docs/level_water.png         level 21 (the last third): a pier over the sea, frame 240
#   docs/prop_seesaw.png         level 13: the seesaw tipped under the bike, the board over its landing
#   docs/prop_bridge.png         level 19: the bike on the bridge of planks
#   docs/view_past_finish.png    level 20 riding into the finish: the gate, the run-out, the bank, the land
#                                past it (once over the line the won card covers the view)
# Usage: tools/screenshots/make_docs.sh [BUILD_DIR]   (default: build; run tools/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
# A ride cut short by --frames reports "not finished" and exits 1; the picture is what counts.
rm -f docs/screenshot_level.png
"$BUILD/app/throttle" --save-dir "$saves" --ride 3 --autopilot --frames 330 --screenshot docs/screenshot_level.png || true
[ -s docs/screenshot_level.png ] || { echo "make_docs: no level picture" >&2; exit 1; }
shot() {  # level, frames, file
  rm -f "docs/$3"
  "$BUILD/app/throttle" --save-dir "$saves" --ride "$1" --autopilot --frames "$2" --screenshot "docs/$3" >/dev/null || true
  [ -s "docs/$3" ] || { echo "make_docs: no picture $3" >&2; exit 1; }
}
shot 6 250 level_airport.png
shot 14 520 level_forest.png
shot 21 240 level_water.png
shot 13 690 prop_seesaw.png
shot 19 246 prop_bridge.png
shot 20 1985 view_past_finish.png
"$BUILD/app/throttle" --save-dir "$saves" --scene LevelPicker --frames 30 --screenshot docs/screenshot_picker.png
"$BUILD/app/throttle" --save-dir "$(mktemp -d -p "$saves")" --frames 1 --screenshot docs/start_splash.png
python3 -c "import json,sys; json.dump({'level': 6, 'character': 1, 'hashes': [], 'axes': [0.0, 1.0] * 6000}, sys.stdout)" >"$saves/flat6.json"
for size in 1280x720 1024x768; do
  # Each picture from a fresh save, so the tutorial shows and every result is a first.
  run() { local dir; dir=$(mktemp -d -p "$saves"); "$BUILD/app/throttle" --save-dir "$dir" --size "$size" "$@" >/dev/null || true; }
  run --scene Airport_1 --frames 30 --screenshot "docs/round_tutorial_$size.png"
  run --ride 3 --autopilot --frames 330 --screenshot "docs/round_hud_$size.png"
  run --ride 2 --autopilot --screenshot "docs/round_won_$size.png"
  run --ride 6 --replay "$saves/flat6.json" --screenshot "docs/round_failed_$size.png"
  for what in tutorial hud won failed; do
    [ -s "docs/round_${what}_$size.png" ] || { echo "make_docs: no $what picture at $size" >&2; exit 1; }
  done
done
THROTTLE_SHOT_DIR="$PWD/docs" "$BUILD/tests/engine/render/test_engine_render_scene" \
  --gtest_filter=SceneScreenshot.NineScriptsDrawThroughTheUiText
THROTTLE_SHOT_DIR="$PWD/docs" "$BUILD/tests/game/menu_scene/test_game_menu_scene_shots" \
  --gtest_filter=MenuPictures.EveryScreenAsAPlayerReachesIt
THROTTLE_SHOT_DIR="$PWD/docs" "$BUILD/tests/game/ride/test_game_ride" \
  --gtest_filter=CurvedWorldPicture.InTheLevelTheDistanceBendsAndTheBikeStaysOnItsGround
ls -l docs/screenshot_*.png docs/round_*.png docs/menu_*.png docs/start_splash.png docs/level_*.png docs/prop_*.png docs/view_past_finish.png
