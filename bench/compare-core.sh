#!/usr/bin/env bash
# Times the pricing core's sweeps (bench/pricing_bench) for this tree and for an older commit of
# it in the same run: the two programs take turns, one sweep of each benchmark per turn, and the
# medians are printed side by side, with their ratio. Both are built in Release with the core
# alone.
#   bench/compare-core.sh [OLD_COMMIT [ROUNDS]]     (defaults: ec02842, 9 rounds)
# The older commit is checked out in build-bench-old/src (a detached git worktree) and built in
# build-bench-old; this tree is built in build-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
old=${1:-ec02842}
rounds=${2:-9}
. bench/build-both.sh
build_both pricing_bench

# One sweep of each benchmark: "name milliseconds" lines.
sweep() {
    "$1" --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"BM_/ { gsub(/"/, "", $1); print $1, $3 }'
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((i = 1; i <= rounds; i++)); do
    sweep build-bench-old/build/bench/pricing_bench | sed 's/^/old /' >>"$results"
    sweep build-bench/bench/pricing_bench | sed 's/^/new /' >>"$results"
done

median() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) print "-"; else print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "medians of $rounds interleaved sweeps (ms), $old against this tree:"
printf '%-28s %10s %10s %10s\n' benchmark "$old" new new/old
for name in $(awk '{ print $2 }' "$results" | sort -u); do
    o=$(awk -v n="$name" '$1 == "old" && $2 == n { print $3 }' "$results" | median)
    n=$(awk -v n="$name" '$1 == "new" && $2 == n { print $3 }' "$results" | median)
    r=$(awk -v o="$o" -v n="$n" 'BEGIN { print o == "-" || n == "-" ? "-" : sprintf("%.3f", n / o) }')
    printf '%-28s %10s %10s %10s\n' "$name" "$o" "$n" "$r"
done
