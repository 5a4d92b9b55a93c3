#!/usr/bin/env bash
# Configures and builds TALV OSKA (plug-in, standalone program, tests, benchmarks) in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TALV_OSKA_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j"$(nproc)"
