#!/usr/bin/env bash
# Starts the program on a virtual display, opens a QuickRoll file of three
# named rolls the way a user does (Ctrl+O in the main window), turns Sum Rolls
# on from the window's popup menu, rolls, and saves a picture of the window.
# Usage: scripts/screenshot-quickroll.sh [output file]   (default: docs/quickroll.png)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-$root/docs/quickroll.png}"
mkdir -p "$(dirname "$target")"
target="$(cd "$(dirname "$target")" && pwd)/$(basename "$target")"

"$root/scripts/deps.sh" imagemagick xdotool
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/party.qr" <<'ROLLS'
Attack: 2 of 1d20+5
Damage: 2d6+3
Loot: You find [[3d6]] gold
ROLLS
cat >"$work/shoot.sh" <<INNER
set -euo pipefail
cd "$work"
wait_for() {
    for _ in \$(seq 100); do
        xdotool search --name "\$1" >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 1
    xdotool search --name "\$1" | head -1
}
"$root/build/src/tessaro" &
program=\$!
main=\$(wait_for "^Tessaro 2.0d7\$")
xdotool windowfocus --sync "\$main" key ctrl+o
chooser=\$(wait_for "^Open QuickRoll Window\$")
xdotool windowfocus --sync "\$chooser" key ctrl+l
sleep 0.5
xdotool type "$work/party.qr"
xdotool key Return
quickroll=\$(wait_for "QuickRoll\$")
# The popup menu from the keyboard: its last items are Quit, Close, Clear,
# Cut, Copy and Sum Rolls.
xdotool windowfocus --sync "\$quickroll" key shift+F10
sleep 0.5
xdotool key Up Up Up Up Up Up Return
sleep 0.5
xdotool key space
sleep 1
import -window "\$quickroll" "$target"
kill \$program
INNER
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 800x600x24" bash "$work/shoot.sh"
echo "Saved $target"
