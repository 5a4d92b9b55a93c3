#!/usr/bin/env bash
# Builds the shared code, the unit tests and the fuzz targets under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang in ONE build directory (JUCE compiled there once into the
# shared code and once for the test hosts), runs the unit tests under the sanitizers, then runs
# every fuzz target for a bounded time on its seed corpus.
# Fails when a test fails, a sanitizer reports, or a fuzz target finds a crash, leak or timeout.
#
#   FUZZ_SECONDS   seconds per fuzz target (default 30; 0 skips fuzzing)
#   FUZZ_PARALLEL  1 runs every fuzz target at the same time instead of JOBS at a time, so the
#                  fuzzing takes FUZZ_SECONDS of wall time in all; the long run of every target
#                  for an hour is  FUZZ_SECONDS=3600 FUZZ_PARALLEL=1 scripts/sanitize-and-fuzz.sh
#   TALV_OSKA_SANITIZE_DIR   build directory (default build-asan)
#   JOBS           parallel jobs (default: the number of processors)
#
# For every target it prints the seconds it ran, the inputs it executed, the size of its corpus
# at the end and what it found (a crash, an input that runs past 2 s, a leak, memory past the limit).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${TALV_OSKA_SANITIZE_DIR:-build-asan}"
seconds="${FUZZ_SECONDS:-30}"
parallel="${FUZZ_PARALLEL:-0}"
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
# program are built and run by the main build. The unit tests also run whole in one process, in
# their own order, where the sanitizers see what one test leaves behind for the next (a cache of
# the process pointing into freed memory); the shuffled order is the main build's, where it
# costs a minute rather than six.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 900 \
      -E 'talv_oska_host_test|^Host|standalone_starts|^unit_tests_in_one_process_shuffled$'
echo "== unit tests under the sanitizers passed at $(( $(date +%s) - start )) s"

[ "$seconds" -gt 0 ] || exit 0

# Runs one target for the given seconds and writes its summary line to $build/fuzz-artifacts/NAME.summary;
# returns non-zero when it found a fault.
fuzz_one() {
    local target=$1 name seeds work artifacts log began took runs corpus found status=0
    name=$(basename "$target")
    name=${name#fuzz_}
    seeds="fuzz/corpus/$name"
    work="$build/fuzz-work/$name"          # new inputs go here, never into the repository
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts" "$seeds"
    log="$build/fuzz-artifacts/$name.log"
    began=$(date +%s)
    "$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2560 -print_final_stats=1 \
              -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 || status=$?
    took=$(( $(date +%s) - began ))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1 || true)
    corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || true)
    found=$(find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' \) -newer "$log.start" 2>/dev/null \
            | sed 's|.*/||; s|-.*||' | sort | uniq -c | awk '{printf "%s%s %s", (NR>1?", ":""), $1, $2}')
    if [ "$status" -eq 0 ]; then
        found="no fault"
    else
        found="FAILED: ${found:-exit status $status} (input in $artifacts, log $log)"
    fi
    printf 'fuzz_%-16s %6s s  %10s inputs  corpus %6s  %s\n' "$name" "$took" "${runs:-?}" "${corpus:-?}" "$found" \
        > "$build/fuzz-artifacts/$name.summary"
    [ "$status" -eq 0 ]
}

targets=()
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
mkdir -p "$build/fuzz-artifacts"
for target in "${targets[@]}"; do
    name=$(basename "$target"); name=${name#fuzz_}
    rm -f "$build/fuzz-artifacts/$name.summary"
    touch "$build/fuzz-artifacts/$name.log.start"   # faults found from now on are this run's
done

failed=()
if [ "$parallel" = 1 ]; then
    echo "== every fuzz target at once for $seconds s: ${#targets[@]} targets"
    pids=()
    for target in "${targets[@]}"; do
        fuzz_one "$target" & pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || failed+=("$(basename "${targets[$i]}")")
    done
else
    # As many targets at a time as there are jobs, each on a processor of its own.
    for (( first = 0; first < ${#targets[@]}; first += jobs )); do
        pids=()
        batch=("${targets[@]:first:jobs}")
        for target in "${batch[@]}"; do
            echo "== $(basename "$target") for $seconds s"
            fuzz_one "$target" & pids+=($!)
        done
        for i in "${!pids[@]}"; do
            wait "${pids[$i]}" || failed+=("$(basename "${batch[$i]}")")
        done
    done
fi

for target in "${failed[@]}"; do
    name=${target#fuzz_}
    tail -n 60 "$build/fuzz-artifacts/$name.log"
done
echo "== per target: seconds run, inputs executed, corpus size at the end, faults found"
for target in "${targets[@]}"; do
    name=$(basename "$target"); name=${name#fuzz_}
    cat "$build/fuzz-artifacts/$name.summary" 2>/dev/null || echo "fuzz_$name: no summary"
done
echo "== done in $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
