#!/usr/bin/env bash
# Builds the Debian package from a tree configured with another shop address than the default,
# and checks that the package names that shop: its control fields (Homepage, Maintainer), its
# AppStream file, copyright and changelog as it installs them, and no file or field naming the
# default's host.
# Usage: shop-address.sh SOURCE-DIR BUILD-DIR GENERATOR C++-COMPILER APPSTREAM-ID
set -euo pipefail

source_dir=$1
build=$2
generator=$3
compiler=$4
appstream_id=$5
# Trailing slashes, a port, a path and capitals, each of which the package's texts must handle.
address='https://www.Signs.example.net:8443/shop//'
homepage='https://www.Signs.example.net:8443/shop/'
contact='Sign board shop <signcalc@www.signs.example.net>'
default_host=shop.example.org

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Only the package's texts are under test: the quickest build of the program that goes into it.
cmake -S "$source_dir" -B "$build" -G "$generator" "-DCMAKE_CXX_COMPILER=$compiler" \
    -DSIGNCALC_BACKEND=qt -DSIGNCALC_TESTS=OFF -DSIGNCALC_BENCHMARKS=OFF -DSIGNCALC_SANITIZE=OFF \
    -DCMAKE_BUILD_TYPE=Debug \
    "-DSIGNCALC_SHOP_ADDRESS=$address" >/dev/null
rm -f "$build"/signcalc_*.deb
cmake --build "$build" --target package
debs=("$build"/signcalc_*.deb)
[ -f "${debs[0]}" ] || fail "the build made no signcalc_*.deb in $build"
deb=${debs[0]}

field() {
    local value
    value=$(dpkg-deb --field "$deb" "$1")
    [ "$value" = "$2" ] || fail "the package's $1 is '$value', not '$2'"
}
field Homepage "$homepage"
field Maintainer "$contact"
! dpkg-deb --field "$deb" | grep -F "$default_host" || fail "a control field names $default_host"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# contains FILE TEXT, or contains -x FILE LINE for a whole line.
contains() {
    local options=(-qF)
    [ "$1" != -x ] || { options+=(-x); shift; }
    grep "${options[@]}" -- "$2" "$1" || fail "${1#"$root"} does not contain '$2'"
}
metainfo=$root/usr/share/metainfo/$appstream_id.metainfo.xml
contains "$metainfo" "<url type=\"homepage\">$homepage</url>"
contains "$metainfo" ">${homepage}signcalc/window.png</image>"
appstreamcli validate --no-net "$metainfo"
copyright=$root/usr/share/doc/signcalc/copyright
contains -x "$copyright" "Upstream-Contact: $contact"
contains -x "$copyright" "Source: $homepage"
zcat "$root/usr/share/doc/signcalc/changelog.gz" >"$root/changelog"
contains "$root/changelog" " -- $contact  "
rm "$root/changelog"
! grep -rlF "$default_host" "$root" || fail "the files above name $default_host"
echo "The package built for $address names $homepage and $contact."
