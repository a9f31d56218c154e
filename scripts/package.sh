#!/usr/bin/env bash
# Builds the Debian package of the program, build-package/tessaro_<version>_<arch>.deb:
# a Release build of the program alone (no tests) in build-package/, with
# Debian's hardening flags, packed by CPack with the libraries' packages as
# dpkg-shlibdeps finds them. Then checks the desktop entry with
# desktop-file-validate, the software-centre metadata with appstreamcli and
# the package with lintian; an error of any of them fails the script. Prints the package's path last.
# Usage: scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"

"$root/scripts/deps.sh" dpkg-dev file lintian desktop-file-utils appstream

# The flags a Debian package is built with: fortified functions, stack
# protection, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Packages made from an earlier version would be taken for this one.
rm -f "$build"/tessaro_*.deb
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 -- --no-print-directory
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/tessaro_*.deb)"

# The desktop entry as the package installs it.
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
echo "desktop-file-validate:"
desktop-file-validate "$contents/usr/share/applications/tessaro.desktop"
echo "appstreamcli validate:"
# The screenshots' addresses are not fetched: the check must not need the network.
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "lintian:"
lintian "$deb"
echo "$deb"
