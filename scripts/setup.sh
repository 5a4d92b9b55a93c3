#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (skipped when already there).
set -euo pipefail

packages=(build-essential cmake ninja-build ccache pkg-config juce-modules-source
          libgtest-dev libbenchmark-dev xvfb xauth x11-utils locales-all clang-14 libclang-rt-14-dev
          libx11-dev libxtst-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
