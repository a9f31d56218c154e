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
# And through the program itself, on a virtual display:
# - two starts in one folder, the second at a random moment of the first's
#   start-up: one program remains, the second hands its ".qr" to it and ends
#   with status 0 having written nothing;
# - SIGTERM, SIGHUP and SIGINT at a random moment: the program ends with
#   status 0 and has written "CustomDice.xml", as Quit does.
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

program="$root/build/src/tessaro"
runs=$((kills / 10 > 5 ? kills / 10 : 5))
cat >"$work/program-checks.sh" <<'CHECKS'
#!/usr/bin/env bash
# Runs under one virtual display: $1 the program, $2 a scratch folder, $3 runs.
program="$1" work="$2" runs="$3"
status=0
quickroll_windows() { xwininfo -root -tree 2>/dev/null | grep -c 'QuickRoll' || true; }

echo "== two starts in one folder, $runs runs"
ok=0 written=0 failed=0 ms_total=0 opened=0
for ((run = 1; run <= runs; run++)); do
    dir="$work/two-$run"
    mkdir -p "$dir"
    printf 'Attack: 3 of 1d20+5\n' >"$dir/party.qr"
    (cd "$dir" && exec "$program") 2>/dev/null &
    first=$!
    sleep "0.$(printf '%03d' $((RANDOM % 1500 / 2)))"
    start=$(date +%s%N)
    (cd "$dir" && exec "$program" party.qr) 2>/dev/null &
    second=$!
    # Which one hands on depends on which took the folder first: the one
    # that ends must end with 0 and the other must go on.
    for ((wait_ms = 0; wait_ms < 20000; wait_ms += 50)); do
        kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null || break
        sleep 0.05
    done
    ms_total=$((ms_total + ($(date +%s%N) - start) / 1000000))
    if kill -0 "$second" 2>/dev/null; then
        ended=$first remaining=$second
    else
        ended=$second remaining=$first
    fi
    wait "$ended" 2>/dev/null
    code=$?
    [ -e "$dir/CustomDice.xml" ] && written=$((written + 1))
    sleep 1
    [ "$(quickroll_windows)" -ge 1 ] && opened=$((opened + 1))
    if [ "$code" -eq 0 ] && kill -0 "$remaining" 2>/dev/null; then
        ok=$((ok + 1))
    else
        failed=$((failed + 1))
    fi
    kill -TERM "$remaining" 2>/dev/null
    wait "$remaining" 2>/dev/null
done
printf 'two starts: %d handed on (one ended with status 0, the other still running), %d failed; %d wrote a file before the first ended; the .qr open in the first in %d runs; %d ms a hand-off on average\n' \
    "$ok" "$failed" "$written" "$opened" $((ms_total / runs))
[ "$failed" -eq 0 ] && [ "$written" -eq 0 ] || status=1

for signal in TERM HUP INT; do
    echo "== SIG$signal at a random moment, $runs runs"
    clean=0 saved=0 ms_total=0
    for ((run = 1; run <= runs; run++)); do
        dir="$work/sig$signal-$run"
        mkdir -p "$dir"
        (cd "$dir" && exec "$program") 2>/dev/null &
        pid=$!
        sleep "3.$(printf '%03d' $((RANDOM % 1000)))"
        start=$(date +%s%N)
        kill -"$signal" "$pid"
        wait "$pid"
        code=$?
        ms_total=$((ms_total + ($(date +%s%N) - start) / 1000000))
        [ "$code" -eq 0 ] && clean=$((clean + 1))
        grep -q Fudge "$dir/CustomDice.xml" 2>/dev/null && saved=$((saved + 1))
    done
    printf 'SIG%-4s %d runs: %d ended with status 0, %d saved CustomDice.xml; %d ms from the signal to the end on average\n' \
        "$signal" "$runs" "$clean" "$saved" $((ms_total / runs))
    [ "$clean" -eq "$runs" ] && [ "$saved" -eq "$runs" ] || status=1
done
exit "$status"
CHECKS
chmod +x "$work/program-checks.sh"
XDG_RUNTIME_DIR="$work/runtime" && mkdir -m 700 "$XDG_RUNTIME_DIR" && export XDG_RUNTIME_DIR
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/program-checks.sh" "$program" "$work" "$runs" || status=1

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
