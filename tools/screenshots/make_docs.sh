#!/usr/bin/env bash
# Redraws the pictures in docs/ from the built game, off screen:
#   docs/screenshot_level.png    level 3 ridden by the autopilot, frame 330 (fixed frame time)
#   docs/screenshot_scripts.png  the nine scripts drawn through the UI's Text path
#   docs/screenshot_picker.png   the developer level screen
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
"$BUILD/app/throttle" --save-dir "$saves" --frames 30 --screenshot docs/screenshot_picker.png
THROTTLE_SHOT_DIR="$PWD/docs" "$BUILD/tests/engine/render/test_engine_render_scene" \
  --gtest_filter=SceneScreenshot.NineScriptsDrawThroughTheUiText
ls -l docs/screenshot_*.png
