#!/usr/bin/env bash
# Installs what building and testing Lumetra needs on Debian 12 (run as root), plus any
# packages named on the command line.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    juce-modules-source juce-tools
    libxcursor-dev libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxtst-dev
    libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool
    fonts-liberation ccache
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
