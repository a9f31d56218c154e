#!/usr/bin/env bash
# Shows that every include against the layout is refused, by the build or by
# scripts/check_includes.sh: each probe below adds one such include to a copy
# of the tree, then runs the check and, when the check lets it pass, compiles
# the file's library in the copy. A probe that neither refuses fails the run.
# Usage: scripts/include_probes.sh   (about a minute; nothing in the tree changes)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
copy="$(mktemp -d "${TMPDIR:-/tmp}/tessaro-probes-XXXXXX")"
trap 'rm -rf "$copy"' EXIT

# The tree as it is now, committed or not, without its builds.
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$root" && xargs -0 cp --parents -t "$copy" 2>/dev/null || true)
cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCH=OFF >/dev/null

# file | line added at its top | what it is
probes=(
    "core/dice/DiceRoll.cpp|#include <core/probability/ProbabilityDistribution.h>|a higher core folder, in angle brackets"
    "core/dice/DiceRoll.cpp|#include \"core/probability/ProbabilityDistribution.h\"|a higher core folder"
    "core/text/NumberText.cpp|#include \"core/dice/DiceRoll.h\"|the dice from the text layer"
    "core/dice/CustomDiceSlot.h|#include \"core/customdicefile/CustomDiceFile.h\"|the custom dice file from a dice header no dice source includes"
    "core/editor/DieDeletion.cpp|#include \"ui/widgets/ErrorReport.h\"|a window folder from the core"
    "core/dice/DiceRoll.cpp|#include <gtk/gtk.h>|the window system from the core"
    "core/mainwindow/RollFields.cpp|#include <wx/clipbrd.h>|the clipboard, which compiles under wxUSE_GUI=0"
    "core/quickroll/QuickRollFile.h|#include <wx/colour.h>|colours, which compile under wxUSE_GUI=0"
    "support/RefPtr.h|#include <wx/window.h>|a window header in support"
    "core/cli/CommandLine.cpp|#include \"../../ui/widgets/ErrorReport.h\"|a window folder reached with ../"
    "main.cpp|#include <wx/frame.h>|a window header in main.cpp"
    "main.cpp|#include \"ui/mainwindow/DicerApp.h\"|the windows from main.cpp"
    "main.cpp|#include <ui/mainwindow/DicerApp.h>|the windows from main.cpp, in angle brackets"
    "ui/widgets/ErrorReport.cpp|#include \"ui/mainwindow/DicerWindow.h\"|the main window from the shared controls"
    "ui/editor/CustomDiceDialog.cpp|#include \"ui/quickroll/QuickRollWindow.h\"|one window folder from another"
    "core/extra/Extra.cpp|#include \"core/dice/DiceRoll.h\"|sources in a folder that is no library"
)

# The object that compiles `file` in its library: the file itself, or for a
# header the library's every-header source.
compile() {
    local file="$1" dir name
    dir="$(dirname "$file")"
    case "$file" in
        main.cpp) make -C "$copy/build/src" main.o >/dev/null 2>&1 ;;
        *.cpp) make -C "$copy/build/src/$dir" "$(basename "$file" .cpp).o" >/dev/null 2>&1 ;;
        *.h)
            name="tessaro_$(echo "$dir" | tr / _)"
            make -C "$copy/build/src/$dir" "${name}_headers.o" >/dev/null 2>&1 ;;
    esac
}

missed=0
for probe in "${probes[@]}"; do
    IFS='|' read -r file line what <<<"$probe"
    target="$copy/src/$file"
    backup=""
    if [ -f "$target" ]; then
        backup="$(mktemp)"
        cp "$target" "$backup"
        { echo "$line"; cat "$backup"; } >"$target"
    else
        mkdir -p "$(dirname "$target")"
        echo "$line" >"$target"
    fi
    if ! "$copy/scripts/check_includes.sh" "$copy/src" >/dev/null; then
        verdict="refused by the check"
    elif ! compile "$file"; then
        verdict="refused by the build"
    else
        verdict="MISSED"
        missed=1
    fi
    printf '%-22s %s: %s (%s)\n' "$verdict" "$file" "$line" "$what"
    if [ -n "$backup" ]; then
        cp "$backup" "$target"
        rm -f "$backup"
        # A refusal by the build counts only if the file compiles without the probe.
        if [ "$verdict" = "refused by the build" ] && ! compile "$file"; then
            echo "    but $file does not compile without the probe either"
            missed=1
        fi
    else
        rm -rf "$(dirname "$target")"
    fi
done
# The untouched copy passes both, or the probes above prove nothing.
if ! "$copy/scripts/check_includes.sh" "$copy/src" >/dev/null; then
    echo "the untouched tree fails the check"
    missed=1
fi
exit $missed
