#!/usr/bin/env bash
# Builds TALV OSKA, installs the VST3 into ~/.vst3 and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh -DTALV_OSKA_TESTS=OFF -DTALV_OSKA_BENCH=OFF

vst3="build/TalvOska_artefacts/Release/VST3/TALV OSKA.vst3"
app="build/TalvOska_artefacts/Release/Standalone/TALV OSKA"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TALV OSKA.vst3"
cp -R "$vst3" "$HOME/.vst3/"
echo "VST3 installed: $HOME/.vst3/TALV OSKA.vst3"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$app"
else
    echo "No display: start the standalone program later with: \"$PWD/$app\""
fi
