#!/usr/bin/env bash
# Builds the program and starts it in the current directory, where it keeps
# its "CustomDice.xml" and "rolls" files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "tessaro: no display found; run it from a desktop session (DISPLAY is not set)." >&2
    exit 1
fi
"$root/scripts/build.sh" >/dev/null
exec "$root/build/src/tessaro"
