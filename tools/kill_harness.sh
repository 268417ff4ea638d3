#!/usr/bin/env bash
# Kills a riding and menu-navigating game at random moments and checks its save store after every
# kill (see tools/killharness/KillHarness.cpp). Usage: tools/kill_harness.sh [RUNS] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000}"
build="${2:-build}"
cmake --build "$build" --target throttle_kill_harness -j "$(( $(nproc 2>/dev/null || echo 2) > 8 ? 8 : $(nproc 2>/dev/null || echo 2) ))" >/dev/null
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$build/tools/killharness/throttle_kill_harness" --runs "$runs"
