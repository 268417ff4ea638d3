#!/usr/bin/env bash
# A rendered ride of ours beside X-Moto's timedemo, on the same display, driver and cores, alternating.
#
#   bench/peer_compare.sh                 3 rounds, cores 0-3, our level 5 for 900 frames
#   ROUNDS=5 CPUS=8-11 bench/peer_compare.sh
#   AA=msaa4 bench/peer_compare.sh        ours with another anti-aliasing than its automatic choice
#   SCENE=MainMenu bench/peer_compare.sh  ours drawing that scene for FRAMES frames instead of a ride
#   SOUND=wave bench/peer_compare.sh      ours (and the baseline) with sound: OpenAL mixing into its
#                                         wave writer, thrown away, as on a machine with a sound card
#   BASELINE=/other/build/app/throttle bench/peer_compare.sh   another build of ours as a third program
#                                         in every round (its own default settings), ratio printed too
#
# Both programs draw at 1280x720 into one Xvfb (GLX on Mesa llvmpipe, the software rasterizer most
# desktop players without a GPU driver, the CI and every screenshot run on), pinned to the same cores
# with taskset, one after the other, the order swapped every round so a change of load hits both.
# X-Moto 0.6.1 (Debian's xmoto and xmoto-data; installed with apt when missing) replays its built-in
# credits replay with --timedemo --benchmark (no frame delay) and reports the frames it drew. Ours rides
# level LEVEL with the autopilot for FRAMES frames as fast as it can draw (--screenshot makes the run
# advance by the fixed frame time, with no waiting). For each run: CPU per frame of all threads
# (user + system time from /usr/bin/time over the frames drawn), frames per second over the wall time,
# and the peak resident memory. By default ours runs on OpenAL's null driver, which the game refuses
# (it plays to nobody), so ours is silent like X-Moto's --nosound; SOUND=wave gives it a device that
# plays. The ratio of the medians of CPU per frame, ours / X-Moto, is the figure
# to keep at or below 1. Each round also runs bench/memory_floor.c (built here with cc): one triangle a
# frame through the same SDL and GL ES (and OpenAL when ours has sound) for FRAMES frames, the least any
# rendered program pays on this driver, printed beside the peaks. Results: printed, and appended to bench/results/<host>-peer.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-3}
CPUS=${CPUS:-0-3}
LEVEL=${LEVEL:-5}
SCENE=${SCENE:-}
FRAMES=${FRAMES:-900}
THROTTLE=${THROTTLE:-build/app/throttle}
AA=${AA:-}
SOUND=${SOUND:-null}
XMOTO=/usr/games/xmoto

if [ ! -x "$XMOTO" ]; then
  echo "installing X-Moto (xmoto, xmoto-data) with apt"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y -qq xmoto xmoto-data >/dev/null
fi
[ -x "$THROTTLE" ] || { echo "build the game first: tools/build.sh throttle" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
display=""
for n in $(seq 80 120); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
sleep 1
export DISPLAY=$display
sound_env=(ALSOFT_DRIVERS=null)
if [ "$SOUND" = wave ]; then
  printf '[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n' >"$work/alsoft.conf"
  sound_env=(ALSOFT_DRIVERS=wave "ALSOFT_CONF=$work/alsoft.conf")
elif [ "$SOUND" != null ]; then
  echo "SOUND is null or wave" >&2; exit 2
fi

# X-Moto builds its level database on its first start; do that once, unmeasured.
HOME=$work/xmoto timeout 300 "$XMOTO" --nowww --nosound -ll >/dev/null 2>&1 || true

aa_args=()
[ -n "$AA" ] && aa_args=(--aa "$AA")
host=$(hostname -s 2>/dev/null || echo machine)
csv=bench/results/$host-peer.csv
[ -f "$csv" ] || echo "date,round,program,frames,wall_s,cpu_s,cpu_ms_per_frame,fps,peak_mb,load1,cpus,aa,sound" >"$csv"
stamp=$(date -u +%Y-%m-%dT%H:%M:%SZ)

run_ours() {  # [program] -> prints: frames wall cpu peak_kb
  local bin=${1:-$THROTTLE} extra=("${aa_args[@]}") what=(--ride "$LEVEL" --autopilot)
  [ -n "${1:-}" ] && extra=()
  [ -n "$SCENE" ] && what=(--scene "$SCENE")
  env SDL_VIDEODRIVER=x11 "${sound_env[@]}" /usr/bin/time -f "%e %U %S %M" -o "$work/ours.time" taskset -c "$CPUS" \
    "$bin" "${what[@]}" --frames "$FRAMES" --screenshot "$work/ours.png" \
    --save-dir "$work/save${1:+-baseline}" "${extra[@]}" >/dev/null 2>"$work/ours.err" || true
  read -r wall u s kb < <(tail -1 "$work/ours.time")
  [ -s "$work/ours.png" ] || { echo "0 $wall 0 $kb"; return; }
  rm -f "$work/ours.png"
  echo "$FRAMES $wall $(echo "$u + $s" | bc -l) $kb"
}

run_xmoto() {
  local attempt
  for attempt in 1 2; do  # X-Moto now and then quits at once on a busy machine; one more try
    xmoto_once
    grep -q 'frames rendered' "$work/xm.out" && break
    cp "$work/xm.out" "bench/results/xmoto-failed-run.log" 2>/dev/null || true
  done
  local frames
  frames=$(grep -o '[0-9]* frames rendered' "$work/xm.out" | grep -o '^[0-9]*' || echo 0)
  read -r wall u s kb < <(tail -1 "$work/xm.time")
  echo "$frames $wall $(echo "$u + $s" | bc -l) $kb"
}

xmoto_once() {
  HOME=$work/xmoto /usr/bin/time -f "%e %U %S %M" -o "$work/xm.time" taskset -c "$CPUS" \
    "$XMOTO" -r credits.rpl --timedemo --benchmark -win -res 1280x720 --nosound --nowww >"$work/xm.out" 2>&1 || true
}

run_floor() {
  # with an OpenAL context exactly when ours has one
  local audio=0
  [ "$SOUND" = wave ] && audio=1
  env SDL_VIDEODRIVER=x11 "${sound_env[@]}" /usr/bin/time -f "%e %U %S %M" -o "$work/floor.time" taskset -c "$CPUS" \
    "$work/memory_floor" "$FRAMES" "$audio" >/dev/null 2>&1 || true
  read -r wall u s kb < <(tail -1 "$work/floor.time")
  echo "$FRAMES $wall $(echo "$u + $s" | bc -l) $kb"
}
# shellcheck disable=SC2046  # pkg-config's flags are words
cc -O2 bench/memory_floor.c -o "$work/memory_floor" $(pkg-config --cflags --libs sdl2 glesv2 openal) ||
  { echo "cannot build bench/memory_floor.c (libsdl2-dev, libgles-dev, libopenal-dev)" >&2; exit 2; }

BASELINE=${BASELINE:-}
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "no program at BASELINE=$BASELINE" >&2; exit 2; }
declare -a ours_cpu xm_cpu base_cpu ours_kb xm_kb floor_kb
printf '%-6s %-8s %7s %7s %8s %12s %7s %8s %6s\n' round program frames wall_s cpu_s cpu_ms/frame fps peak_MB load
for r in $(seq 1 "$ROUNDS"); do
  if [ $((r % 2)) -eq 1 ]; then order="ours xmoto"; else order="xmoto ours"; fi
  [ -n "$BASELINE" ] && { [ $((r % 2)) -eq 1 ] && order="$order baseline" || order="baseline $order"; }
  order="$order floor"
  for p in $order; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    case $p in
      ours) read -r f w c kb <<<"$(run_ours)" ;;
      baseline) read -r f w c kb <<<"$(run_ours "$BASELINE")" ;;
      floor) read -r f w c kb <<<"$(run_floor)" ;;
      *) read -r f w c kb <<<"$(run_xmoto)" ;;
    esac
    if [ "$f" -le 0 ]; then echo "$p drew no frames (see $work)" >&2; exit 1; fi
    ms=$(echo "$c * 1000 / $f" | bc -l)
    fps=$(echo "$f / $w" | bc -l)
    mb=$(echo "$kb / 1024" | bc -l)
    printf '%-6s %-8s %7d %7.2f %8.2f %12.2f %7.1f %8.0f %6s\n' "$r" "$p" "$f" "$w" "$c" "$ms" "$fps" "$mb" "$load"
    echo "$stamp,$r,$p,$f,$w,$c,$(printf %.3f "$ms"),$(printf %.2f "$fps"),$(printf %.1f "$mb"),$load,$CPUS,${AA:-auto},$SOUND" >>"$csv"
    case $p in
      ours) ours_cpu+=("$ms"); ours_kb+=("$kb") ;;
      baseline) base_cpu+=("$ms") ;;
      floor) floor_kb+=("$kb") ;;
      *) xm_cpu+=("$ms"); xm_kb+=("$kb") ;;
    esac
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
mo=$(median "${ours_cpu[@]}")
mx=$(median "${xm_cpu[@]}")
printf 'median CPU per frame: ours %.2f ms, X-Moto %.2f ms; ratio ours/X-Moto %.2f (goal: at most 1)\n' \
  "$mo" "$mx" "$(echo "$mo / $mx" | bc -l)"
printf 'median peak memory: ours %.0f MB, X-Moto %.0f MB, the one-triangle floor %.0f MB (ours above the floor: %.0f MB)\n' \
  "$(echo "$(median "${ours_kb[@]}") / 1024" | bc -l)" "$(echo "$(median "${xm_kb[@]}") / 1024" | bc -l)" \
  "$(echo "$(median "${floor_kb[@]}") / 1024" | bc -l)" "$(echo "($(median "${ours_kb[@]}") - $(median "${floor_kb[@]}")) / 1024" | bc -l)"
if [ -n "$BASELINE" ]; then
  mb=$(median "${base_cpu[@]}")
  printf 'baseline %s: %.2f ms; ratio baseline/X-Moto %.2f, ours/baseline %.2f\n' "$BASELINE" "$mb" \
    "$(echo "$mb / $mx" | bc -l)" "$(echo "$mo / $mb" | bc -l)"
fi
echo "appended to $csv"
