#!/usr/bin/env bash
# Instructions per case of bench/CallbackCost.cpp under callgrind (valgrind's, apt-get install
# valgrind): the audio callback after a preset and in plain blocks, creating a processor and
# loading a factory preset. Counts are repeatable whatever else the machine does.
#
#   scripts/callback-cost.sh [bench program, default build/bench/talv_oska_bench]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build/bench/talv_oska_bench}"
command -v valgrind >/dev/null || { echo "valgrind missing: apt-get install valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=$("$bench" --benchmark_list_tests=true --benchmark_filter='^CallbackCost/' | sed 's|/iterations:.*||')
printf "%-42s %14s\n" "case" "instructions"
for c in $cases; do
    valgrind --tool=callgrind --toggle-collect='*measured*' --callgrind-out-file="$work/out" \
        "$bench" --benchmark_filter="^$c/" --benchmark_format=json >"$work/json" 2>"$work/log"
    total=$(grep -o 'Collected : [0-9]*' "$work/log" | grep -o '[0-9]*$')
    count=$(grep -o '"measured": [0-9.e+]*' "$work/json" | head -n 1 | grep -o '[0-9.e+]*$')
    awk -v c="$c" -v t="$total" -v n="$count" 'BEGIN { printf "%-42s %14.0f\n", c, t / n }'
done
