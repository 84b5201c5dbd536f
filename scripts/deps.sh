#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (as root, non-interactive).
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config clang-format ccache
      libsdl2-dev libimgui-dev libstb-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      zlib1g-dev
      binutils-m68k-linux-gnu libz80ex-dev libgme-dev python3
      xvfb xauth
      libgl1-mesa-dri fonts-lato fonts-noto-core)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
