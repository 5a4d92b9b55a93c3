#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (skipped when already there).
set -euo pipefail

# patch applies the project's patches to its copy of JUCE's plug-in wrappers (cmake/patches).
# libfontconfig-dev finds the system's face for a character the embedded faces lack; the tests
# draw such characters from faces with outlines: fonts-wqy-microhei (Chinese, Japanese, Korean),
# fonts-dejavu-core (Greek, Cyrillic, U+FFFD) and fonts-symbola (emoji).
packages=(build-essential patch cmake ninja-build ccache pkg-config juce-modules-source
          libgtest-dev libbenchmark-dev xvfb xauth x11-utils locales-all clang-14 libclang-rt-14-dev
          libx11-dev libxtst-dev libexpat1-dev libfontconfig-dev
          fonts-wqy-microhei fonts-dejavu-core fonts-symbola)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
