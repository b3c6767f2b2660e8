#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the built package. Every tag it prints fails the
# test, as does anything else it says: a maintainer would accept only a package it is silent on.
# A tag that is wrong for this package belongs in an override shipped with the package, with the
# reason beside it.
# Usage: lintian.sh PACKAGE.deb
set -euo pipefail

deb=$1
options=(--fail-on error,warning)
# CI runs as root; lintian only unpacks the package into a scratch folder of its own.
[ "$(id -u)" -ne 0 ] || options+=(--allow-root)

status=0
output=$(lintian "${options[@]}" "$deb" 2>&1) || status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s\n' "$output"
    echo "FAILED: lintian exited with status $status and printed the above on $deb" >&2
    exit 1
fi
echo "lintian has nothing to say about $deb"
