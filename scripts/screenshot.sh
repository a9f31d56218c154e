#!/usr/bin/env bash
# Starts the program on a virtual display and saves pictures of its windows:
#   main-window.png  the main window as it opens (its minimum size)
#   about.png        the About dialog over it
# Usage: scripts/screenshot.sh [output directory]   (default: screenshots/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/screenshots}" && cd "${1:-$root/screenshots}" && pwd)"

"$root/scripts/deps.sh" imagemagick xdotool
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/shoot.sh" <<INNER
set -euo pipefail
cd "$work"
"$root/build/src/tessaro" &
program=\$!
for _ in \$(seq 100); do
    xdotool search --name "^Tessaro 2.0d7\$" >/dev/null 2>&1 && break
    sleep 0.1
done
main=\$(xdotool search --name "^Tessaro 2.0d7\$" | head -1)
sleep 1
import -window "\$main" "$out/main-window.png"
xdotool windowfocus --sync "\$main" key --window "\$main" alt+f
sleep 0.5
xdotool key Return
for _ in \$(seq 50); do
    xdotool search --name "^About Tessaro\$" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
import -window root "$out/about.png"
kill \$program
INNER
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 800x600x24" bash "$work/shoot.sh"
echo "Saved $out/main-window.png and $out/about.png"
