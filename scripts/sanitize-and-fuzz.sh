#!/usr/bin/env bash
# Builds the shared code, the unit tests and the fuzz targets under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang in ONE build directory (JUCE compiled once there), runs the
# unit tests under the sanitizers, then runs every fuzz target for a bounded time on its seed corpus.
# Fails when a test fails, a sanitizer reports, or a fuzz target finds a crash, leak or timeout.
#
#   FUZZ_SECONDS   seconds per fuzz target (default 30; 0 skips fuzzing)
#   TALV_OSKA_SANITIZE_DIR   build directory (default build-asan)
#   JOBS           parallel jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${TALV_OSKA_SANITIZE_DIR:-build-asan}"
seconds="${FUZZ_SECONDS:-30}"
jobs="${JOBS:-$(nproc)}"
start=$(date +%s)

command -v clang++-14 >/dev/null || { echo "clang++-14 missing: run scripts/setup.sh" >&2; exit 1; }

# -O1 with line tables: readable reports, and a quicker compile than the release build's -O3.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    -DTALV_OSKA_SANITIZE=ON -DTALV_OSKA_FUZZ=ON -DTALV_OSKA_BENCH=OFF >/dev/null
cmake --build "$build" --target talv_oska_tests talv_oska_xvfb_editor_tests talv_oska_xvfb_host_test talv_oska_fuzz -j"$jobs"
echo "== built in $(( $(date +%s) - start )) s"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan-suppressions.txt"

# The unit tests, the editor in real windows and the VST3 hosted in real windows (LeakSanitizer
# watches fifty editors come and go, linked and hosted). The other host tests and the standalone
# program are built and run by the main build.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 900 \
      -E 'talv_oska_host_test|^Host|standalone_starts'
echo "== unit tests under the sanitizers passed at $(( $(date +%s) - start )) s"

[ "$seconds" -gt 0 ] || exit 0

failed=()
summary=()
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    seeds="fuzz/corpus/$name"
    work="$build/fuzz-work/$name"          # new inputs go here, never into the repository
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts" "$seeds"
    log="$build/fuzz-artifacts/$name.log"
    echo "== fuzz_$name for $seconds s"
    if "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
                 -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        summary+=("fuzz_$name: $runs inputs, no fault")
    else
        tail -n 60 "$log"
        failed+=("fuzz_$name")
        summary+=("fuzz_$name: FAILED (input in $artifacts, log $log)")
    fi
done

printf '%s\n' "${summary[@]}"
echo "== done in $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
