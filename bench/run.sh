#!/usr/bin/env bash
# Builds and runs the benchmarks and prints the figures that matter:
#   - the Roll command's core work (rolling + result lines) beside the bare
#     rolling loop, for 10000 rolls of 100d6 and 1000 rolls of 1000d6;
#   - the whole command in the real main window, on a virtual display;
#   - the largest window commands, 10000 rolls of 10000 dice, with the peak
#     memory of a process that runs one of them;
#   - the Probability command of 10000d6, from the click to its window
#     painted and scrolled to the end of its last line;
#   - expanding a text with 80000 embedded rolls;
#   - rolldice (a Debian dice roller) doing 10000 rolls of 100d6, for scale;
#   - loading and saving "CustomDice.xml" with 20,000 and 100,000 dice.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" rolldice time
"$root/scripts/build.sh" >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$root/build/bench/roll_command_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    | tee "$out/core.txt"
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/bench/roll_window_bench" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee "$out/window.txt"

NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/bench/probability_window_bench" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | tee "$out/probability.txt"

"$root/build/bench/custom_dice_load_bench" | tee "$out/load.txt"

# Peak resident memory (MB) of the window bench running one benchmark alone.
for case in d6 Fudge; do
    NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -f %M -o "$out/rss-$case.txt" \
        "$root/build/bench/roll_window_bench" --benchmark_filter="WholeRollCommand/$case/10000/10000" >/dev/null
done

# Median wall time in ms of a benchmark line's name.
median() { awk -v name="$1_median" '$1 == name { print $2 }' "$2"; }
peak_mb() { awk '{ printf "%.0f", $1 / 1024 }' "$out/rss-$1.txt"; }

peer_ms=""
if [ -x /usr/games/rolldice ]; then
    best=""
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        /usr/games/rolldice -s 10000x100d6 >/dev/null
        ms=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    peer_ms=$best
fi

echo
echo "Summary (median ms)"
for case in "100d6/10000 WholeRollCommand/d6/100/10000" "1000d6/1000 WholeRollCommand/d6/1000/1000" "1000dF/1000 WholeRollCommand/Fudge/1000/1000"; do
    set -- $case
    bare=$(median "BareRolling/$1" "$out/core.txt")
    core=$(median "RollCommand/$1" "$out/core.txt")
    whole=$(median "$2" "$out/window.txt")
    awk -v c="$1" -v b="$bare" -v r="$core" -v w="$whole" 'BEGIN {
        printf "  %-12s bare rolling %6.1f  core command %6.1f  whole window command %6.1f  ratio whole/bare %.2f\n",
               c, b, r, w, w / b }'
done
for case in d6 Fudge; do
    whole=$(median "WholeRollCommand/$case/10000/10000/iterations:1" "$out/window.txt")
    printf "  10000x10000 %-6s whole window command %8.1f  peak memory of the process %s MB\n" \
        "$case" "$whole" "$(peak_mb "$case")"
done
printf "  Probability of 10000d6, click to window painted and scrolled to the end %.1f (goal: 1000)\n" \
    "$(median "ProbabilityCommand/10000/real_time" "$out/probability.txt")"
printf "  10000x10000d6 core command %.1f\n" "$(median "RollCommand/10000d6/10000/iterations:1" "$out/core.txt")"
printf "  expanding 80000 embedded rolls %.1f\n" "$(median "ExpandText/80000" "$out/core.txt")"
if [ -n "$peer_ms" ]; then
    core=$(median "RollCommand/100d6/10000" "$out/core.txt")
    awk -v p="$peer_ms" -v r="$core" 'BEGIN {
        printf "  rolldice 10000x100d6 (best of 5, process included): %d ms; core command / rolldice = %.2f\n", p, r / p }'
fi
