#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors) and runs every test.
#   tools/test.sh              optimised build in ./build, the one tools/play.sh builds the game in
#   tools/test.sh --sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer, in ./build-asan
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTHROTTLE_SANITIZE=ON -DTHROTTLE_WERROR=ON -DTHROTTLE_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}" \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
else
  tools/build.sh
  ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
fi
