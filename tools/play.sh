#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec ./build/app/throttle "$@"
