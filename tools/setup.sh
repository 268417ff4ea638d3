#!/usr/bin/env bash
# Installs the Debian 12 packages Throttle needs that are missing. Runs apt as root, or through sudo;
# otherwise prints the exact command to run and exits non-zero.
set -euo pipefail

PACKAGES=(g++ cmake pkg-config libsdl2-dev libsdl2-image-dev libepoxy-dev libgles-dev libegl-dev libegl1
  libegl-mesa0 libgl1-mesa-dri xvfb xauth xdotool libstb-dev libpng-dev libopenal-dev sox libbullet-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-noto-core fonts-noto-cjk
  fonts-dejavu-core libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev nginx libpugixml-dev
  nlohmann-json3-dev libtomlplusplus-dev libspdlog-dev libimgui-dev libgtest-dev libbenchmark-dev)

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
