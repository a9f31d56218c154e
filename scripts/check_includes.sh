#!/usr/bin/env bash
# Fails on an include the build cannot refuse. The build itself keeps the
# layers apart: each folder is a library that sees only its own headers and
# those of the libraries below it (src/CMakeLists.txt), and the window-free
# ones are compiled with wxUSE_GUI=0. What that leaves to this check:
# - toolkit headers in window-free code (support/, core/, main.cpp): only
#   those on the list below, since many window headers (the clipboard, colours,
#   fonts) still compile under wxUSE_GUI=0;
# - main.cpp, which is compiled beside every folder and so could reach any of
#   them: it includes the core only;
# - an include that climbs out of its folder ("../"), which finds a header
#   beside the file without asking the library's include roots;
# - sources in a folder that is no library (no CMakeLists.txt), never built.
# Usage: scripts/check_includes.sh [source root, default src/]
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
cd "$src"

# The toolkit headers window-free code may use: wxBase and wxXml.
window_free_wx=" wx/arrstr.h wx/defs.h wx/ffile.h wx/file.h wx/filefn.h wx/filename.h wx/hashmap.h wx/init.h
 wx/log.h wx/mstream.h wx/sstream.h wx/strconv.h wx/stream.h wx/string.h wx/txtstrm.h wx/wfstream.h
 wx/xml/xml.h "
window_free_wx=" $(echo $window_free_wx) "

status=0
fail() {
    echo "$1"
    status=1
}

# Each include of a file: its header name, and whether it was written "..." or <...>.
includes() {
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">].*/\1 \2/p' "$1"
}

while IFS= read -r -d '' file; do
    file="${file#./}"
    case "$file" in
        support/* | core/* | main.cpp) window_free=1 ;;
        *) window_free=0 ;;
    esac
    while read -r quote header; do
        case "$header" in
            ../* | */../*) fail "$file: includes $header from outside its folder" ;;
        esac
        if [ $window_free = 1 ]; then
            case "$header" in
                wx/*)
                    case "$window_free_wx" in
                        *" $header "*) ;;
                        *) fail "$file: includes $header, which window-free code may not use" ;;
                    esac ;;
            esac
        fi
        # (Written <...>, a header of another folder is refused by the build.)
        if [ "$file" = main.cpp ] && [ "$quote" = '"' ]; then
            case "$header" in
                core/* | support/*) ;;
                *) fail "$file: includes $header; the command line's program includes the core only" ;;
            esac
        fi
    done < <(includes "$file")
done < <(find . -path ./resources -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0)

while IFS= read -r -d '' folder; do
    folder="${folder#./}"
    [ "$folder" = . ] && continue
    if compgen -G "$folder/*.cpp" >/dev/null || compgen -G "$folder/*.h" >/dev/null; then
        [ -f "$folder/CMakeLists.txt" ] || fail "$folder: sources in a folder that is no library (no CMakeLists.txt)"
    fi
done < <(find . -path ./resources -prune -o -type d -print0)

[ $status -eq 0 ] && echo "includes: window-free code uses wxBase and wxXml only; main.cpp includes the core only"
exit $status
