#!/usr/bin/env bash
# Builds and runs every test: the window-free tests and the window tests,
# the latter on a virtual X display. Ends with CTest's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/build.sh"
# Window tests must not share the display with each other; they are marked
# RUN_SERIAL, so the window-free tests still run in parallel beside them.
export NO_AT_BRIDGE=1
exec timeout 3000 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$root/build" --output-on-failure --timeout 300 -j "$(nproc)"
