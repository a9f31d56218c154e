#!/usr/bin/env bash
# Measures the probability computation against dicelab (a Debian tool that
# computes dice distributions) in one run, and prints each ratio.
#
#   ours:    computing the exact table and the text of every line, in process
#            (Google Benchmark, median wall time of 3 repetitions);
#   dicelab: `echo 'sum(N#dS)' | dicelab -c`, the whole process (best wall
#            time of 3 runs, 1 run for the slow ones).
#
# Usage: bench/probability_vs_dicelab.sh [--skip-slow]
#   --skip-slow  leaves out dicelab's slow runs (10000d6 takes it about 20 s,
#                2d100000 about two minutes); ours are measured all the same.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
skip_slow=false
for argument in "$@"; do
    case "$argument" in
        --skip-slow) skip_slow=true ;;
        *) echo "usage: $0 [--skip-slow]" >&2; exit 2 ;;
    esac
done

"$root/scripts/deps.sh" dicelab
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target probability_bench -- --no-print-directory >/dev/null

rolls=("2 6" "10 6" "20 6" "100 6" "7 10" "32 2" "200 20" "1000 6" "100 100" "10000 6" "2 100000")
slow=("10000 6" "2 100000")
goal_from=3 # the goal (ratio <= 0.05) holds from 100d6 on

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$root/build/bench/probability_bench" --benchmark_filter='^TableAndAllLines/' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$out"

# Median wall time in ms of our run for count $1 and sides $2.
ours_ms() {
    awk -F, -v name="\"TableAndAllLines/n:$1/s:$2_median\"" '$1 == name { print $3 }' "$out"
}

# Best wall time in ms of $3 dicelab runs for count $1 and sides $2.
dicelab_ms() {
    local best="" start ms
    for _ in $(seq "$3"); do
        start=$(date +%s%N)
        echo "sum($1#d$2)" | dicelab -c >/dev/null
        ms=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

is_slow() {
    local roll
    for roll in "${slow[@]}"; do [ "$roll" = "$1" ] && return 0; done
    return 1
}

printf '%-10s %14s %14s %10s  %s\n' roll "ours ms" "dicelab ms" ratio goal
index=0
for roll in "${rolls[@]}"; do
    set -- $roll
    ours=$(ours_ms "$1" "$2")
    if is_slow "$roll"; then
        if $skip_slow; then peer=""; else peer=$(dicelab_ms "$1" "$2" 1); fi
    else
        peer=$(dicelab_ms "$1" "$2" 3)
    fi
    awk -v roll="$1d$2" -v ours="$ours" -v peer="$peer" -v goal=$(( index >= goal_from )) 'BEGIN {
        if (peer == "") { printf "%-10s %14.3f %14s %10s\n", roll, ours, "skipped", "-"; exit }
        ratio = ours / peer
        verdict = goal ? (ratio <= 0.05 ? "met (<= 0.05)" : "MISSED (> 0.05)") : ""
        printf "%-10s %14.3f %14d %10.4f  %s\n", roll, ours, peer, ratio, verdict }'
    index=$((index + 1))
done
