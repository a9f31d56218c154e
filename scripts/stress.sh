#!/usr/bin/env bash
# The big commands at their limits, on real windows under a virtual display:
# 10000 rolls of 10000 dice, the largest probability tables the window takes
# and the first it refuses, ten probability windows at once, a QuickRoll
# window of 500 rolls, a "CustomDice.xml" of 100,000 dice, and an unreadable
# one started and exited 50 times. Not part of scripts/test.sh: they take
# minutes and a few GB of memory. Prints the figures they measure, then
# GoogleTest's summary.
# Usage: scripts/stress.sh [GoogleTest filter, default all]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target tessaro_stress_tests -- --no-print-directory >/dev/null
export NO_AT_BRIDGE=1
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
set +e
timeout 3000 xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/tests/stress/tessaro_stress_tests" \
    --gtest_filter="${1:-*}" >"$log" 2>&1
status=$?
set -e
grep '^FIGURE' "$log" | sed 's/^FIGURE /  /' || true
grep -E '^\[  (PASSED|FAILED) |^\[  FAILED  \]|Failure|Expected|Which is|actual' "$log" || true
exit "$status"
