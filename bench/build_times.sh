#!/usr/bin/env bash
# Build cost of two revisions, measured in one run on one machine: a full build of each, then the
# rebuild after touching a header of the core (default engine/core/Reflection.h), counting the files
# compiled. Wall and CPU time come from /usr/bin/time; on a shared machine CPU time is the steadier.
#
#   bench/build_times.sh BEFORE AFTER [HEADER] [JOBS]      e.g. bench/build_times.sh f35e719 4790f7a
#
# Work goes to a temporary folder (two clones of this repository, removed at the end).
set -euo pipefail
before=${1:?revision before}; after=${2:?revision after}
header=${3:-engine/core/Reflection.h}; jobs=${4:-6}
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for side in before after; do
  rev=${!side}
  git clone -q "$repo" "$work/$side" && git -C "$work/$side" checkout -q "$rev"
  cmake -S "$work/$side" -B "$work/$side/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHROTTLE_WERROR=ON >/dev/null
done
measure() { # side label
  local log="$work/$1.$2.log"
  /usr/bin/time -f "%e %U %S" -o "$work/t" cmake --build "$work/$1/build" -j "$jobs" >"$log" 2>&1
  read -r wall user sys <"$work/t"
  printf '%-7s %-28s %4d files  %7.1f s wall  %7.1f s CPU   (load %s)\n' "$1" "$2" \
    "$(grep -c 'Building CXX' "$log" || true)" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$(cut -d' ' -f1 /proc/loadavg)"
}
measure before "full build"; measure after "full build"
touch "$work/before/$header"; measure before "touch $header"
touch "$work/after/$header"; measure after "touch $header"
