#!/usr/bin/env bash
# Installs the Debian packages the build, the data generators and the tests
# need. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libglib2.0-dev libpango1.0-dev libcairo2-dev
  libx11-dev libxpm-dev
  libsdl2-dev libsdl2-mixer-dev freepats
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils x11-apps xdotool imagemagick strace openbox
  meson ninja-build autoconf automake libtool autopoint gettext dpkg-dev xz-utils bzip2
  libsndfile1-dev
  fonts-dejavu-core fonts-dejavu-extra
  espeak-ng sox
  freecell-solver-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
