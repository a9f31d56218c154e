#!/usr/bin/env bash
# Builds and runs every test: the window-free tests and the window tests,
# the latter on a virtual X display. Ends with CTest's summary.
# TESSARO_SANITIZE=1 scripts/test.sh runs the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/; the
# first error a sanitizer finds fails its test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The layout's arrows first: a file that includes against them fails the run.
"$root/scripts/check_includes.sh"

build="$root/build"
if [ "${TESSARO_SANITIZE:-0}" = 1 ]; then
    # Built with clang: GCC 12's AddressSanitizer with its null-pointer check
    # reports the thread-local roll budget as a null pointer where it is used
    # from another file, which it is not.
    build="$root/build-sanitize"
    "$root/scripts/deps.sh" clang libclang-rt-14-dev
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=ON \
        -DTESSARO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)" -- --no-print-directory
else
    "$root/scripts/build.sh"
fi
# Window tests must not share the display with each other; they are marked
# RUN_SERIAL, so the window-free tests still run in parallel beside them.
export NO_AT_BRIDGE=1
exec timeout 3000 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"
