#!/usr/bin/env bash
# Tests the Debian package as a user gets it: clones the current commit
# afresh (changes not committed are not in it), builds the package there
# with scripts/package.sh, installs it on this machine with apt-get, and on a
# virtual display, with a temporary home folder:
#   - starts the command of the installed desktop entry (the launcher) from
#     another directory with a relative QuickRoll file; checks that the main
#     window and the file's QuickRoll window appear, then adds a saved roll
#     and quits, and checks that "CustomDice.xml" and "rolls" are in
#     ~/.local/share/tessaro and nowhere else;
#   - starts the installed program itself in a directory, as from a terminal,
#     and checks that its files land there;
# checks that the desktop's databases know the entry and the ".qr" type, and
# removes the package again. Not part of scripts/test.sh: it installs
# software system-wide. Refuses to run when the package is installed already.
# Usage: scripts/package-test.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/deps.sh" git xvfb xauth xdotool
if dpkg-query -W -f='${Status}' tessaro 2>/dev/null | grep -q "install ok installed"; then
    echo "package-test: the tessaro package is installed already; remove it first." >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

work="$(mktemp -d)"
installed=no
cleanup() {
    if [ "$installed" = yes ]; then
        "${as_root[@]}" apt-get remove -y -qq --purge tessaro >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

commit="$(git -C "$root" rev-parse HEAD)"
echo "== Building the package of $commit from a fresh clone"
git clone -q "$root" "$work/tessaro"
git -C "$work/tessaro" checkout -q "$commit"
"$work/tessaro/scripts/package.sh"
deb="$(ls "$work/tessaro/build-package"/tessaro_*.deb)"

echo "== Installing $(basename "$deb")"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get install -y -qq "$deb" >/dev/null
installed=yes
for file in /usr/games/tessaro /usr/games/tessaro-desktop /usr/share/applications/tessaro.desktop \
    /usr/share/mime/packages/tessaro.xml /usr/share/icons/hicolor/256x256/apps/tessaro.png \
    /usr/share/man/man6/tessaro.6.gz; do
    [ -e "$file" ] || { echo "FAIL: $file is not installed" >&2; exit 1; }
done
grep -q '^application/x-tessaro-quickroll:\*\.qr$' /usr/share/mime/globs ||
    { echo "FAIL: the MIME database has no *.qr type" >&2; exit 1; }
grep -q '^application/x-tessaro-quickroll=tessaro.desktop' /usr/share/applications/mimeinfo.cache ||
    { echo "FAIL: the desktop database does not open *.qr with the entry" >&2; exit 1; }
# The entry's command, without its field code for the files.
launcher="$(sed -n 's/^Exec=\(.*\) %F$/\1/p' /usr/share/applications/tessaro.desktop)"
[ -x "$launcher" ] || { echo "FAIL: the desktop entry starts \"$launcher\"" >&2; exit 1; }

mkdir -p "$work/home" "$work/files" "$work/terminal"
printf 'Attack: 2 of 1d20+5\nDamage: 2d6+3\n' >"$work/files/party.qr"
cat >"$work/run.sh" <<INNER
set -euo pipefail
# Waits up to twenty seconds for a shown window whose title matches, and
# gives it a moment to settle.
find_window() {
    for _ in \$(seq 200); do
        if xdotool search --onlyvisible --name "\$1" >/dev/null 2>&1; then
            sleep 1
            xdotool search --onlyvisible --name "\$1" | head -1
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no window \"\$1\"" >&2
    return 1
}
# Adds the roll the main window shows to its saved rolls (Ctrl+A) and quits
# (Ctrl+Q), then waits for the program to end.
save_and_quit() {
    xdotool windowfocus --sync "\$1" key --window "\$1" ctrl+a
    sleep 0.5
    # The window may be gone before the key's release reaches it.
    xdotool windowfocus --sync "\$1" key --window "\$1" ctrl+q 2>/dev/null || true
    for _ in \$(seq 100); do kill -0 "\$2" 2>/dev/null || return 0; sleep 0.1; done
    echo "FAIL: the program did not end" >&2
    return 1
}

echo "== The desktop launcher, from a file manager's directory"
cd "$work/files"
env -u XDG_DATA_HOME HOME="$work/home" "$launcher" party.qr &
program=\$!
main=\$(find_window "^Tessaro [0-9][^ ]*\$")
find_window "^2 of Attack, Damage QuickRoll\$" >/dev/null
echo "main window and QuickRoll window shown"
# Quit closes the QuickRoll window too.
save_and_quit "\$main" "\$program"

echo "== The program itself, from a terminal"
cd "$work/terminal"
HOME="$work/home" /usr/games/tessaro &
program=\$!
main=\$(find_window "^Tessaro [0-9][^ ]*\$")
save_and_quit "\$main" "\$program"
INNER
NO_AT_BRIDGE=1 timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh"

data="$work/home/.local/share/tessaro"
for file in "$data/CustomDice.xml" "$data/rolls" "$work/terminal/CustomDice.xml" "$work/terminal/rolls"; do
    [ -s "$file" ] || { echo "FAIL: ${file#"$work"/} was not written" >&2; exit 1; }
done
echo "files written: home/.local/share/tessaro/{CustomDice.xml,rolls}, terminal/{CustomDice.xml,rolls}"
stray="$(find "$work/home" "$work/files" -name CustomDice.xml -o -name rolls | grep -v "^$data/" || true)"
[ -z "$stray" ] || { echo "FAIL: files landed elsewhere: $stray" >&2; exit 1; }
grep -qx '1 of 1d4' "$data/rolls" || { echo "FAIL: the saved roll is not in rolls" >&2; exit 1; }

echo "== Removing the package"
"${as_root[@]}" apt-get remove -y -qq --purge tessaro >/dev/null
installed=no
[ ! -e /usr/games/tessaro ] || { echo "FAIL: /usr/games/tessaro is still there" >&2; exit 1; }
echo "package-test: PASS"
