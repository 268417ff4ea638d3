#!/usr/bin/env bash
# Installs what the game needs, builds only the game and starts it. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh throttle
exec ./build/app/throttle "$@"
