#!/usr/bin/env bash
# Measures the distribution of rolls with a drop clause against dicelab (a
# Debian tool that computes dice distributions) in one run, and prints the
# ratios.
#
#   ours, in process: computing the exact distribution and the text of every
#            line of its table (Google Benchmark, median wall time of 3
#            repetitions);
#   ours, whole process: `tessaro --distribution ROLL`, best wall time of 3
#            runs; most of a small roll's time is the loading of the desktop
#            program's libraries;
#   dicelab: `echo 'sum(drop low K N#dS)' | dicelab -c`, the whole process,
#            best of 3 runs (1 for a run that takes more than 10 s), stopped
#            after 120 s. dicelab's "drop low" leaves out the lowest dice, as
#            ours does, and prints rounded probabilities only.
#
# The goal: below dicelab's time wherever it finishes, every roll under one
# second here (whole process), exact.
#
# Usage: bench/distribution_vs_dicelab.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/deps.sh" dicelab
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target distribution_bench tessaro -- --no-print-directory >/dev/null

# Roll text, its index in the benchmark's list, dicelab's expression.
rolls=(
    "4d6 drop low 1|0|sum(drop low 1 4#d6)"
    "2d20 drop low 1|1|sum(drop low 1 2#d20)"
    "10d10 drop low 3|2|sum(drop low 3 10#d10)"
    "20d6 drop low 5|3|sum(drop low 5 20#d6)"
    "100d6 drop low 50|4|sum(drop low 50 100#d6)"
    "1000d6 drop high 1|5|sum(drop high 1 1000#d6)"
)
timeout_s=120

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$root/build/bench/distribution_bench" --benchmark_filter='^ComputeAndTable/[0-5]$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/ours.csv"

# Median wall time in ms of our in-process run of benchmark index $1.
in_process_ms() {
    awk -F, -v name="\"ComputeAndTable/$1_median\"" '$1 == name { print $3 }' "$work/ours.csv"
}

# Best wall time in ms of 3 runs of a command (1 when the first takes over
# 10 s); empty when it did not finish within the timeout.
best_ms() {
    local best="" start ms status
    for _ in 1 2 3; do
        start=$(date +%s%N)
        set +e
        timeout "$timeout_s" "$@" >/dev/null 2>&1
        status=$?
        set -e
        ms=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ "$status" -ne 0 ]; then echo ""; return; fi
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        if [ "$ms" -gt 10000 ]; then break; fi
    done
    echo "$best"
}

dicelab_run() { echo "$1" | dicelab -c; }
export -f dicelab_run

cd "$work" # no custom dice file here: the built-in dice
printf '%-20s %12s %12s %14s %10s %10s  %s\n' roll "ours ms" "ours proc ms" "dicelab ms" ratio "proc ratio" goal
for entry in "${rolls[@]}"; do
    IFS='|' read -r roll index expression <<<"$entry"
    ours=$(in_process_ms "$index")
    whole=$(best_ms "$root/build/src/tessaro" --distribution "$roll")
    peer=$(best_ms bash -c "dicelab_run '$expression'")
    awk -v roll="$roll" -v ours="$ours" -v whole="$whole" -v peer="$peer" -v limit="$timeout_s" 'BEGIN {
        fast = whole != "" && whole < 1000
        if (peer == "") {
            printf "%-20s %12.3f %12d %14s %10s %10s  %s\n", roll, ours, whole, "> " limit " s", "-", "-",
                   fast ? "met (dicelab did not finish; under 1 s)" : "MISSED (1 s)"
            exit
        }
        ratio = ours / peer
        wholeRatio = whole / peer
        verdict = !(ratio < 1 && fast) ? "MISSED" : wholeRatio < 1 ? "met" : "met in process (whole process: library loading)"
        printf "%-20s %12.3f %12d %14d %10.4f %10.2f  %s\n", roll, ours, whole, peer, ratio, wholeRatio, verdict }'
done
