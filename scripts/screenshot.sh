#!/usr/bin/env bash
# Starts the program on a virtual display and saves pictures of its windows:
#   main-window.png  the main window as it opens (its minimum size)
#   about.png        the About dialog
#   editor-new.png   the custom dice editor creating a new die
#   editor-shadowrun.png  the editor on the built-in Shadowrun die, its
#                    exploding sixth slot selected
#   quickroll.png    a QuickRoll window of three named rolls, opened from a
#                    file with Ctrl+O, after a click with Sum Rolls on
#   quickroll-long-results.png
#                    a QuickRoll window whose results scroll (one roll taken
#                    500 times, a text that wraps) and whose button label is
#                    too long for it, after a click
#   probability-3d6.png, probability-1000d6.png
#                    the probability windows of two saved rolls, each chosen
#                    in the saved-rolls list and opened with Ctrl+P
#   distribution-4d6-drop-low-1.png, distribution-shadowrun.png
#                    the Distribution command's window for 4d6 drop low 1
#                    and for one Shadowrun die
# The main window starts with these four rolls saved, so that choosing one
# sets the roll. docs/ keeps every picture; to renew them, copy them there.
# Usage: scripts/screenshot.sh [output directory]   (default: screenshots/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/screenshots}" && cd "${1:-$root/screenshots}" && pwd)"

"$root/scripts/deps.sh" imagemagick xdotool
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/party.qr" <<'ROLLS'
Attack: 2 of 1d20+5
Damage: 2d6+3
Loot: You find [[3d6]] gold
ROLLS
cat >"$work/long.qr" <<'ROLLS'
Spell: 3 of Fireball [[8d6]] fire damage, and the hoard burns with it
Arrows: 500 of 1d6
Sword of the northern kings: 2d8+3
Shield bash with the tower shield: 1d4+1
ROLLS
printf '1 of 3d6\n1 of 1000d6\n1 of 4d6 drop low 1\n1 of 1dShadowrun\n' >"$work/rolls"
cat >"$work/shoot.sh" <<INNER
set -euo pipefail
cd "$work"
# Waits up to ten seconds for a window whose title matches, and names it.
find_window() {
    for _ in \$(seq 100); do
        xdotool search --name "\$1" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --name "\$1" | head -1
}
"$root/build/src/tessaro" &
program=\$!
main=\$(find_window "^Tessaro [0-9][^ ]*\$")
sleep 1
import -window "\$main" "$out/main-window.png"
xdotool windowfocus --sync "\$main" key --window "\$main" alt+f
sleep 0.5
xdotool key Return
about=\$(find_window "^About Tessaro\$")
sleep 1
import -window "\$about" "$out/about.png"
xdotool key Escape
sleep 0.5

# The editor works in a dialog of its own; with no window manager it opens
# where it is centred, and the picture is of the dialog alone.
shoot_dialog() {
    dialog=\$(find_window "^\$1\$")
    sleep 1
    if [ -n "\$3" ]; then
        # Select the first slot, then walk down to the one wanted.
        xdotool windowfocus --sync "\$dialog" mousemove --window "\$dialog" 60 145 click 1
        for _ in \$(seq "\$3"); do xdotool key Down; sleep 0.1; done
        sleep 0.5
    fi
    import -window "\$dialog" "$out/\$2"
    xdotool key Escape
    sleep 0.5
}
xdotool windowfocus --sync "\$main" key --window "\$main" alt+c
sleep 0.5
xdotool key Return
shoot_dialog "Create Custom Dice" editor-new.png ""

# Shadowrun is the eighth dice type: click the first, then go down seven.
xdotool mousemove --window "\$main" 490 45 click 1
for _ in \$(seq 7); do xdotool key Down; sleep 0.1; done
xdotool windowfocus --sync "\$main" key --window "\$main" alt+c
sleep 0.5
xdotool key Down Return
shoot_dialog "Edit Custom Dice 'Shadowrun'" editor-shadowrun.png 5

# The saved rolls: click the first (3d6), press Ctrl+P, and after its picture
# close its window with Ctrl+W; then the same for the second (1000d6).
xdotool mousemove --window "\$main" 550 252 click 1
for roll in 3d6 1000d6; do
    xdotool windowfocus --sync "\$main" key --window "\$main" ctrl+p
    probability=\$(find_window "^Probability of \$roll\$")
    xdotool mousemove 1270 1010
    sleep 1
    import -window "\$probability" "$out/probability-\$roll.png"
    xdotool windowfocus --sync "\$probability" key ctrl+w
    sleep 0.5
    xdotool windowfocus --sync "\$main" key --window "\$main" Down
    sleep 0.5
done

# A saved roll, chosen in its list (click the first, then go down), then
# Ctrl+D; the picture is of the distribution window alone, which Ctrl+W
# closes again.
shoot_distribution() {
    xdotool mousemove --window "\$main" 550 252 click 1
    sleep 0.5
    for _ in \$(seq "\$1"); do xdotool key Down; sleep 0.2; done
    sleep 0.5
    xdotool windowfocus --sync "\$main" key --window "\$main" ctrl+d
    shown=\$(find_window "^Distribution of \$2\$")
    # The pointer away from the new window: a tooltip over it would cover
    # part of the picture.
    xdotool mousemove 1270 1010
    sleep 1
    import -window "\$shown" "$out/\$3"
    xdotool windowfocus --sync "\$shown"
    xdotool key ctrl+w
    sleep 0.5
}
shoot_distribution 2 "4d6 drop low 1" distribution-4d6-drop-low-1.png
shoot_distribution 3 "1dShadowrun" distribution-shadowrun.png
# A QuickRoll file opened from the main window, as the user does it.
xdotool windowfocus --sync "\$main" key --window "\$main" ctrl+o
find_window "^Open QuickRoll Window\$" >/dev/null
sleep 1
xdotool key ctrl+l
sleep 0.5
xdotool type "$work/party.qr"
xdotool key Return
quickroll=\$(find_window " QuickRoll\$")
sleep 1
# Its popup menu from the keyboard: the last items are Quit, Close, Clear,
# Cut, Copy and Sum Rolls. Then Space clicks the button, which has the focus.
xdotool windowfocus --sync "\$quickroll" key shift+F10
sleep 0.5
xdotool key Up Up Up Up Up Up Return
sleep 0.5
xdotool key space
sleep 1
import -window "\$quickroll" "$out/quickroll.png"

# The long results, opened the same way, clicked with Space.
xdotool windowfocus --sync "\$main" key --window "\$main" ctrl+o
find_window "^Open QuickRoll Window\$" >/dev/null
sleep 1
xdotool key ctrl+l
sleep 0.5
xdotool type "$work/long.qr"
xdotool key Return
long=\$(find_window "^3 of Spell.* QuickRoll\$")
sleep 1
xdotool windowfocus --sync "\$long" key space
sleep 1
import -window "\$long" "$out/quickroll-long-results.png"

kill \$program
INNER
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/shoot.sh"
echo "Saved main-window.png, about.png, editor-new.png, editor-shadowrun.png, quickroll.png," \
    "quickroll-long-results.png," \
    "probability-3d6.png, probability-1000d6.png, distribution-4d6-drop-low-1.png" \
    "and distribution-shadowrun.png in $out"
