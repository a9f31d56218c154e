#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (into build-fuzz/) and runs
# each for the given time, then prints its executions, coverage and findings.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
# Targets: RollText CustomDiceFile SavedRollsFile QuickRollFile Probability.
# Each runs in libFuzzer's fork mode, so that a finding is kept and the run
# goes on. Each starts from its seeds in tests/fuzz/corpus/<target>/ (with the words
# of tests/fuzz/<target>.dict, where there is one) and the inputs
# earlier runs found (build-fuzz/corpus/<target>/); an input that breaks a
# check is kept in build-fuzz/findings/<target>/ and its report in the log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(RollText CustomDiceFile SavedRollsFile QuickRollFile Probability)

"$root/scripts/deps.sh" clang libclang-rt-14-dev
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON \
    -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" -- --no-print-directory

# Leaks are findings too.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
status=0
printf '%-16s %8s %12s %8s %9s %s\n' target seconds executions coverage features findings
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    before=$(find "$findings" -type f | wc -l)
    touch "$log.start"
    dictionary=()
    [ -f "$root/tests/fuzz/$target.dict" ] && dictionary=(-dict="$root/tests/fuzz/$target.dict")
    set +e
    "$build/tests/fuzz/fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" "${dictionary[@]}" \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=4096 \
        -artifact_prefix="$findings/" >"$log" 2>&1
    code=$?
    set -e
    # The last status line of the run: "#N: cov: C ft: F corp: ... time: Ts".
    status_line=$( (grep -E '^#[0-9]+: cov: ' "$log" || true) | tail -1)
    executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$status_line")
    coverage=$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' <<<"$status_line")
    features=$(sed -nE 's/.* ft: ([0-9]+) .*/\1/p' <<<"$status_line")
    elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$status_line")
    found=$(( $(find "$findings" -type f | wc -l) - before ))
    printf '%-16s %8s %12s %8s %9s %s\n' "$target" "${elapsed:-?}" "${executions:-?}" "${coverage:-?}" \
        "${features:-?}" "$found"
    if [ "$code" -ne 0 ] || [ "$found" -ne 0 ]; then
        status=1
        echo "  exit status $code; report: $log"
        grep -m 10 -E 'Check failed|runtime error|ERROR: [A-Za-z]*Sanitizer|ERROR: libFuzzer' "$log" | sed 's/^/  /' || true
        find "$findings" -type f -newer "$log.start" | sed 's/^/  input: /'

    fi
done
exit "$status"
