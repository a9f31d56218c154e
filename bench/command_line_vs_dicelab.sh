#!/usr/bin/env bash
# Measures the command line's distribution of plain dice against dicelab (a
# Debian tool that computes dice distributions) in one run, whole processes
# with their output to /dev/null, and prints the ratios.
#
#   ours:    `tessaro --distribution NdS`: every total with its exact count
#            (all digits), its probability, at least and at most;
#   dicelab: `echo 'sum(N#dS)' | dicelab -c`: every total with a rounded
#            probability.
# Each is the best of 3 runs (1 for a run over 10 s), stopped after 300 s,
# in wall time and in processor time (user and system): on a machine shared
# with other work the processor time is the steadier figure, and the ratios
# are taken of it.
#
# Goals: at most 0.3x dicelab's time for 1000d6 (starting the process is most
# of that), 0.1x for 3000d6 and 10000d6.
#
# Usage: bench/command_line_vs_dicelab.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/deps.sh" dicelab time
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target tessaro -- --no-print-directory >/dev/null

# Roll, dicelab's expression, goal ratio.
rolls=(
    "1000d6|sum(1000#d6)|0.3"
    "3000d6|sum(3000#d6)|0.1"
    "10000d6|sum(10000#d6)|0.1"
)
timeout_s=300

# "wall cpu": the best wall and processor times in ms of 3 runs of a command
# (1 when the first takes over 10 s); empty when it failed or timed out.
best_ms() {
    local best_wall="" best_cpu="" status wall cpu
    for _ in 1 2 3; do
        set +e
        /usr/bin/time -f "%e %U %S" -o "$work/time" timeout "$timeout_s" "$@" >/dev/null 2>&1
        status=$?
        set -e
        if [ "$status" -ne 0 ]; then echo ""; return; fi
        read -r wall cpu < <(awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time")
        if [ -z "$best_wall" ] || [ "$wall" -lt "$best_wall" ]; then best_wall=$wall; fi
        if [ -z "$best_cpu" ] || [ "$cpu" -lt "$best_cpu" ]; then best_cpu=$cpu; fi
        if [ "$wall" -gt 10000 ]; then break; fi
    done
    echo "$best_wall $best_cpu"
}

dicelab_run() { echo "$1" | dicelab -c; }
export -f dicelab_run

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" # no custom dice file here: the built-in dice
printf '%-10s %14s %18s %8s %6s  %s\n' roll "ours ms (cpu)" "dicelab ms (cpu)" ratio goal verdict
for entry in "${rolls[@]}"; do
    IFS='|' read -r roll expression goal <<<"$entry"
    ours=$(best_ms "$root/build/src/tessaro" --distribution "$roll")
    peer=$(best_ms bash -c "dicelab_run '$expression'")
    awk -v roll="$roll" -v ours="$ours" -v peer="$peer" -v goal="$goal" -v limit="$timeout_s" 'BEGIN {
        if (ours == "") { printf "%-10s %14s %18s %8s %6s  %s\n", roll, "failed", "-", "-", goal, "MISSED"; exit }
        split(ours, o, " ")
        if (peer == "") {
            printf "%-10s %7d (%4d) %18s %8s %6s  %s\n", roll, o[1], o[2], "> " limit " s", "-", goal,
                   "met (dicelab did not finish)"
            exit
        }
        split(peer, p, " ")
        ratio = o[2] / (p[2] > 0 ? p[2] : 1)
        printf "%-10s %7d (%4d) %10d (%5d) %8.3f %6s  %s\n", roll, o[1], o[2], p[1], p[2], ratio, goal,
               ratio <= goal ? "met" : "MISSED" }'
done
