#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libsodium-dev libcurl4-openssl-dev
  postgresql-15 libpq-dev
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2 poppler-utils xdg-utils
  qt6-charts-dev libqt6opengl6-dev
  dbus libsystemd-dev
  libasound2-dev
  clang libclang-rt-14-dev
  xvfb openbox xdotool x11-utils qt6-qpa-plugins libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
