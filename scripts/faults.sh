#!/usr/bin/env bash
# Fault checks of the program's saving, through its own code
# (build/tests/stress/tessaro_save_loop), for each of "CustomDice.xml",
# "rolls" and a ".qr" file:
# - killed with SIGKILL at a random moment while saving, many times over: the
#   file must be the old contents or the new ones, never anything between;
# - saving onto a full disk (a small tmpfs; needs root) and into a directory
#   the user may not write (run as "nobody"; needs root): the save fails and
#   the old file is left whole, with no temporary file behind;
# - a "CustomDice.xml" the user may not read, started and exited many times
#   (as "nobody"): kept as it is under another name, the built-in dice used.
# Usage: scripts/faults.sh [kills per file, default 200]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-200}"

"$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target tessaro_save_loop -- --no-print-directory >/dev/null
driver="$root/build/tests/stress/tessaro_save_loop"
work="$(mktemp -d)"
cleanup() {
    mountpoint -q "$work/full" 2>/dev/null && umount "$work/full"
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
status=0

name_of() {
    case "$1" in
        dice) echo CustomDice.xml ;;
        rolls) echo rolls ;;
        qr) echo rolls.qr ;;
    esac
}

echo "== SIGKILL while saving, $kills runs per file"
for kind in dice rolls qr; do
    name=$(name_of "$kind")
    dir="$work/kill-$kind"
    mkdir -p "$dir"
    "$driver" "$kind" "$dir/$name" reference "$work/$kind.a" "$work/$kind.b"
    half=0 old=0 new=0 none=0 litter=0
    for ((run = 1; run <= kills; run++)); do
        rm -f "$dir/$name" "$dir"/.*.tmp-* 2>/dev/null || true
        cp "$work/$kind.a" "$dir/$name"
        "$driver" "$kind" "$dir/$name" loop &
        pid=$!
        # Anywhere from the start-up to a few dozen saves in.
        sleep "0.$(printf '%03d' $((RANDOM % 700)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        if [ ! -e "$dir/$name" ]; then
            none=$((none + 1))
        elif cmp -s "$dir/$name" "$work/$kind.a"; then
            old=$((old + 1))
        elif cmp -s "$dir/$name" "$work/$kind.b"; then
            new=$((new + 1))
        else
            half=$((half + 1))
            cp "$dir/$name" "$work/half-$kind-$run"
        fi
        litter=$((litter + $(find "$dir" -name ".$name.tmp-*" | wc -l)))
    done
    printf '%-14s %d runs: %d half-written, %d missing, %d old (A), %d new (B); %d temporary files left by the kills\n' \
        "$name" "$kills" "$half" "$none" "$old" "$new" "$litter"
    [ "$half" -eq 0 ] && [ "$none" -eq 0 ] || status=1
done

if [ "$(id -u)" -ne 0 ]; then
    echo "== full disk and unwritable directory: skipped, they need root"
    exit "$status"
fi

echo "== full disk (tmpfs of 256 KB) and unwritable directory (as nobody)"
mkdir -p "$work/full"
mount -t tmpfs -o size=256k tmpfs "$work/full"
chmod 1777 "$work/full"
mkdir -p "$work/locked"
for kind in dice rolls qr; do
    name=$(name_of "$kind")
    for place in full locked; do
        dir="$work/$place"
        cp "$work/$kind.a" "$dir/$name"
        chmod 644 "$dir/$name"
        # The large contents (B) do not fit the tmpfs; the locked directory
        # belongs to root and "nobody" may only read it.
        if [ "$place" = full ]; then
            run=("$driver")
        else
            chmod 755 "$dir"
            run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "$driver")
        fi
        if "${run[@]}" "$kind" "$dir/$name" once 2>/dev/null; then
            result="saved (unexpected)"
            status=1
        elif cmp -s "$dir/$name" "$work/$kind.a" && [ -z "$(find "$dir" -name ".$name.tmp-*")" ]; then
            result="refused; old file whole, no temporary file"
        else
            result="old file damaged or temporary file left"
            status=1
        fi
        printf '%-14s %-7s %s\n' "$name" "$place" "$result"
        rm -f "$dir/$name" "$dir/$name".unreadable*
    done
done

echo "== CustomDice.xml the user may not read (mode 000), started and exited 50 times as nobody"
dir="$work/unreadable"
mkdir -p "$dir"
chown nobody "$dir"
printf 'precious, but not for this user' >"$dir/CustomDice.xml"
chmod 000 "$dir/CustomDice.xml"
if setpriv --reuid=nobody --regid=nogroup --clear-groups "$driver" dice "$dir/CustomDice.xml" startexit 50 &&
    [ "$(cat "$dir/CustomDice.xml.unreadable")" = "precious, but not for this user" ] &&
    [ "$(find "$dir" -name 'CustomDice.xml.unreadable*' | wc -l)" -eq 1 ] &&
    grep -q Fudge "$dir/CustomDice.xml"; then
    echo "kept whole as CustomDice.xml.unreadable; the built-in dice loaded and saved each time"
else
    echo "FAILED: $(ls -la "$dir")"
    status=1
fi
exit "$status"
