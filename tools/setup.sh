#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Lassoland need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libsqlite3-dev libglm-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri locales
  clang-14 libclang-rt-14-dev
  clang-format clang-tidy dpkg-dev file
  python3-matplotlib
  vorbis-tools
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup: every package is installed"
fi
# A comma-decimal locale lets the tests check that number texts stay en-US.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || echo "setup: could not generate de_DE.UTF-8 (the locale test will skip)"
fi
