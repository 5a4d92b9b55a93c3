#!/usr/bin/env bash
# Measures what the open editor costs the message thread while both instruments play, under a
# virtual display: 10 s (TALV_OSKA_CPU_SECONDS) each with the editor closed, open on the tower page
# and open on the harp page, at 100 %. Builds the program first if needed (in build/, or
# TALV_OSKA_BUILD_DIR). The goal: the editor's share under 5 % of one core. What the whole
# standalone program costs at rest, in every view: scripts/editor-rest-cpu.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TALV_OSKA_BUILD_DIR:-build}"
[ -d "$build" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target talv_oska_editor_cpu
xvfb-run -a -s "-screen 0 1920x1280x24" "$build/bench/talv_oska_editor_cpu"
