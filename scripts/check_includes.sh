#!/usr/bin/env bash
# Fails when a source file includes a header against the arrows of the
# layout: each folder may include only itself and the folders below it.
#   support <- core/text <- core/dice <- core/{probability,mainwindow,quickroll,editor} <- core/cli
#   core <- ui/widgets <- ui/{editor,quickroll,probability} <- ui/mainwindow <- main.cpp
# A header name without a folder is one beside the including file.
# Usage: scripts/check_includes.sh [source root, default src/]
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
cd "$src"

core_base="support/ core/text/ core/dice/"
# What each folder may include besides itself.
allowed() {
    case "$1" in
        support) echo "" ;;
        core/text) echo "support/" ;;
        core/dice) echo "support/ core/text/" ;;
        core/probability|core/mainwindow|core/quickroll|core/editor) echo "$core_base" ;;
        core/cli) echo "support/ core/" ;;
        ui/widgets) echo "support/ core/ resources/" ;;
        ui/editor|ui/quickroll|ui/probability) echo "support/ core/ resources/ ui/widgets/" ;;
        ui/mainwindow) echo "support/ core/ resources/ ui/" ;;
        .) echo "support/ core/ resources/ ui/" ;;
        *) echo "UNKNOWN" ;;
    esac
}

status=0
while IFS= read -r -d '' file; do
    folder=$(dirname "${file#./}")
    permitted=$(allowed "$folder")
    if [ "$permitted" = UNKNOWN ]; then
        echo "$file: folder $folder has no place in the layout"
        status=1
        continue
    fi
    while IFS= read -r line; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
        case "$header" in */*) ;; *) continue ;; esac
        ok=0
        for prefix in "$folder/" $permitted; do
            case "$header" in "$prefix"*) ok=1 ;; esac
        done
        if [ $ok -eq 0 ]; then
            echo "${file#./}: includes $header against the layout's arrows"
            status=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find . -path ./resources -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0)

[ $status -eq 0 ] && echo "includes follow the layout's arrows"
exit $status
