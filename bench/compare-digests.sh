#!/usr/bin/env bash
# Shows that this tree's pricing core gives the same texts as an older commit of it: builds
# bench/CoreDigest.cpp of this tree against each core (Release, the core alone), runs both at
# once, prints their digests side by side, and hands the two dumps of the random doubles to
# bench/double_rounding.py, which checks that every double whose text differs sits on a
# double-rounding boundary, and that every text of this tree is the one the exact rule gives.
#   bench/compare-digests.sh [OLD_COMMIT]     (default: ec02842)
# The older commit is checked out in build-bench-old/src (a detached git worktree, shared with
# bench/compare-core.sh) and built in build-bench-old; this tree is built in build-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
old=${1:-ec02842}
. bench/build-both.sh
build_both pricing

# The same digest program for both, built the same way; only the core under it differs.
for side in old new; do
    if [ "$side" = old ]; then src=build-bench-old/src build=build-bench-old/build
    else src=. build=build-bench; fi
    c++ -std=c++20 -O3 -DNDEBUG -Wall -Wextra -I "$src/pricing" bench/CoreDigest.cpp \
        "$build/pricing/libpricing.a" -o "$build/core_digest"
done

work=$(mktemp -d build-bench/digests.XXXXXX)
trap 'rm -rf "$work"' EXIT
build-bench-old/build/core_digest --dump-doubles >"$work/old.dump" 2>"$work/old.err" &
old_pid=$!
build-bench/core_digest --dump-doubles >"$work/new.dump" 2>"$work/new.err"
wait "$old_pid"

# The digest lines (the timings start with a space).
grep -v '^ ' "$work/old.err" >"$work/old.digests"
grep -v '^ ' "$work/new.err" >"$work/new.digests"
echo "digests, $old against this tree:"
printf '%-10s %-16s %s\n' section "$old" new
paste "$work/old.digests" "$work/new.digests" | awk -F '\t' '{
    split($1, o, " "); split($2, n, " ")
    note = $2; sub(/^[^ ]+ +[^ ]+ */, "", note)
    printf "%-10s %-16s %-16s %-6s %s\n", o[1], o[2], n[2], o[2] == n[2] ? "equal" : "differ", note
}'
echo
python3 bench/double_rounding.py --all "$work/old.dump" "$work/new.dump"
