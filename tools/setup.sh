#!/usr/bin/env bash
# Installs the Debian 12 packages Throttle needs that are missing, by group. Runs apt as root, or
# through sudo; otherwise prints the exact command to run and exits non-zero.
#
#   tools/setup.sh             what building and running the game needs
#   tools/setup.sh --tests     that, and what the tests and benchmarks need
#   tools/setup.sh --session   that, and what tools/play_session.sh needs (a virtual display, xdotool)
#
# A package is listed here only when the build, the game or a test uses it.
set -euo pipefail

# Compiler and build; the libraries cmake/Dependencies.cmake looks for; GL ES headers and Mesa's EGL and
# drivers (a context with or without a display); the fonts the text falls back to.
GAME=(g++ cmake pkg-config
  libsdl2-dev libsdl2-image-dev libgles-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libbullet-dev libfreetype-dev libfribidi-dev libfontconfig-dev libpng-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core)
# GoogleTest and GoogleMock, Google Benchmark, sox (the OpenAL capture test measures with it), and bc
# (the scripts in bench/ do their sums with it).
TESTS=(libgtest-dev libgmock-dev libbenchmark-dev sox bc)
# The fuzz targets (tools/fuzz.sh, CI): clang with libFuzzer and its sanitizer runtimes.
TESTS+=(clang libclang-rt-dev)
# A person's session played on a virtual display.
SESSION=(xvfb xauth xdotool)

PACKAGES=("${GAME[@]}")
for arg in "$@"; do
  case "$arg" in
    --tests) PACKAGES+=("${TESTS[@]}") ;;
    --session) PACKAGES+=("${SESSION[@]}") ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "setup: unknown option $arg (see --help)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo)
else
  echo "setup: cannot install packages without root. Run:" >&2
  echo "  sudo apt-get update && sudo ${cmd[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" "${cmd[@]}"
