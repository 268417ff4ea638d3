#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in ./build-fuzz)
# and runs them.
#
#   tools/fuzz.sh                    every target for 60 s, in parallel
#   tools/fuzz.sh --seconds 900      every target for 15 minutes
#   tools/fuzz.sh --ci               each target on its corpus, then a short fresh run (CI)
#   tools/fuzz.sh fuzz_scene ...     only these targets
#   tools/fuzz.sh --jobs 2 ...       that many fuzzing processes per target
#
# Seeds are in tests/fuzz/corpus/<target>/ (small, kept in the repository; a crash's input goes there
# once it is fixed); tests/fuzz/<target>.dict, when there is one, gives the fuzzer the format's tokens.
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/, crashes, leaks
# and timeouts to build-fuzz/crashes/<target>/ (FUZZ_BUILD=DIR builds and runs in DIR instead).
# Each run ends with one line per target: executions, new inputs and crashes found; the status is
# non-zero when any target found one. Every later parser of outside input gets a target here.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
ci=false
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --ci) ci=true; seconds="${FUZZ_CI_SECONDS:-20}"; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    fuzz_*) targets+=("$1"); shift ;;
    *) echo "fuzz: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
all=(fuzz_scene fuzz_replay fuzz_store fuzz_settings fuzz_keyscript fuzz_json)
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (tools/setup.sh installs it)" >&2; exit 1; }
build="${FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHROTTLE_FUZZ=ON \
  -DTHROTTLE_TESTS=OFF -DTHROTTLE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc 2>/dev/null || echo 2) > 8 ? 8 : $(nproc 2>/dev/null || echo 2) ))" --target "${targets[@]}"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
run_target() {
  local t="$1" bin="$build/tests/fuzz/$1" seeds="tests/fuzz/corpus/$1" work="$build/corpus/$1" crashes="$build/crashes/$1"
  mkdir -p "$work" "$crashes"
  local log="$build/$t.log"
  : >"$log"
  if $ci; then
    # Every kept input once: a crash fixed once stays fixed.
    "$bin" -runs=0 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$crashes/" "$seeds" >>"$log" 2>&1 || return 1
  fi
  local extra=()
  [ "$jobs" -gt 1 ] && extra=(-fork="$jobs" -ignore_crashes=0)
  [ -f "tests/fuzz/$t.dict" ] && extra+=(-dict="tests/fuzz/$t.dict")
  "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${extra[@]}" "$work" "$seeds" >>"$log" 2>&1
}
pids=()
for t in "${targets[@]}"; do
  run_target "$t" & pids+=($!)
done
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$build/$t.log"
  # A forked run (--jobs) prints no final stats, only progress lines; grep finding nothing must not
  # end the script (pipefail) before the summary.
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s+=$2} END {print s+0}' || true)
  [ "${execs:-0}" -eq 0 ] && execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  found=$(find "$build/crashes/$t" -type f | wc -l)
  units=$(find "$build/corpus/$t" -type f | wc -l)
  echo "fuzz: $t: ${execs:-0} executions in ${seconds} s, corpus $units, crashes $found (exit $rc; log $log)"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -E 'ERROR: |runtime error|SUMMARY' "$log" | head -5 | sed "s/^/fuzz: $t: /"
  fi
done
exit $status
