#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset tools need.
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  iso-flags-svg fonts-allerta fonts-bebas-neue fonts-roboto-unhinted
  xvfb xauth python3 clang-format clang-tidy
  openssl libnotify-bin xdg-utils
  clang libclang-rt-14-dev
)

. "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
missing=()
for p in "${packages[@]}"; do tv_installed "$p" || missing+=("$p"); done
tv_apt_install setup ${missing[@]+"${missing[@]}"}
