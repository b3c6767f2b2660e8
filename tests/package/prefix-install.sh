#!/usr/bin/env bash
# Installs the build into a scratch prefix as `cmake --install` would into ~/.local or /usr/local,
# and checks the layout a desktop reads: the program, its entry, its icon and its AppStream file,
# validated together, and its copyright, changelog and manual page.
# Usage: prefix-install.sh BUILD-DIR APPSTREAM-ID
set -euo pipefail

build=$1
appstream_id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr"
for file in bin/signcalc share/applications/signcalc.desktop \
    share/icons/hicolor/scalable/apps/signcalc.svg "share/metainfo/$appstream_id.metainfo.xml" \
    share/doc/signcalc/copyright share/doc/signcalc/changelog.gz share/man/man1/signcalc.1.gz; do
    [ -f "$root/usr/$file" ] || { echo "FAILED: cmake --install did not put $file" >&2; exit 1; }
done
[ -x "$root/usr/bin/signcalc" ] || { echo "FAILED: bin/signcalc is not executable" >&2; exit 1; }
# The metainfo, the desktop entry it launches and the icon that entry names, as one tree.
appstreamcli validate-tree --no-net "$root"
