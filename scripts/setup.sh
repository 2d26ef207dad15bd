#!/usr/bin/env bash
# Installs every Debian package that building, testing and generating assets for 剑修 needs.
# Safe to run again: packages already present are skipped; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libtweeny-dev nlohmann-json3-dev libsqlite3-dev libssl-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk libegl1 libgl1-mesa-dri libegl-dev libgl-dev xvfb xauth
  libcairo2-dev python3 python3-fonttools python3-matplotlib
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
