#!/usr/bin/env bash
# Peak memory of a windowed run on the off-screen video driver against its length: the ride scene
# drawn for SHORT and LONG frames (default 600 and 3000) at the fixed frame time, max resident set
# size from /usr/bin/time. A frame must leave nothing behind, so the two peaks must be about equal:
# the script prints both and their ratio, and fails when the long run's peak exceeds the short
# run's by more than 10 % (it grew about linearly, 130 KB a frame, before frames were flushed).
#   bench/offscreen_memory.sh [build-dir] [SHORT LONG]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
short="${2:-600}"
long="${3:-3000}"
bin="$build/app/throttle"
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
peak() {
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null /usr/bin/time -f '%M' -o "$saves/rss" \
    "$bin" --save-dir "$saves" --scene Airport_1 --frames "$1" --screenshot "$saves/last.png" >/dev/null 2>&1
  cat "$saves/rss"
}
a=$(peak "$short")
b=$(peak "$long")
ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')
echo "offscreen peak RSS: $short frames $a KB, $long frames $b KB, ratio $ratio"
awk -v r="$ratio" 'BEGIN { exit (r > 1.10) }'
