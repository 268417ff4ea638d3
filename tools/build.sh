#!/usr/bin/env bash
# Configures Throttle in ./build and builds the given targets (default: everything).
#
#   tools/build.sh              the game, its tools, tests and benchmarks
#   tools/build.sh throttle     only the game
#
# The game command (tools/play.sh) and the test command (tools/test.sh) both come through here, so
# they share one build folder and one configuration (optimised, warnings as errors): what one built,
# the other does not build again.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHROTTLE_WERROR=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
