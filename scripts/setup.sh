#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (skipped when already there).
set -euo pipefail

# patch applies the project's patches to its copy of JUCE's plug-in wrappers (cmake/patches).
packages=(build-essential patch cmake ninja-build ccache pkg-config juce-modules-source
          libgtest-dev libbenchmark-dev xvfb xauth x11-utils locales-all clang-14 libclang-rt-14-dev
          libx11-dev libxtst-dev libexpat1-dev)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
