# Sourced by bench/compare-core.sh and bench/compare-digests.sh: builds TARGET of the core alone in
# Release, for this tree in build-bench and for the commit $old in build-bench-old (its sources
# checked out in build-bench-old/src, a detached git worktree the two scripts share).
#   build_both TARGET
build_both() {
    local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DSIGNCALC_BACKEND=none
                   -DSIGNCALC_BENCHMARKS=ON -DSIGNCALC_TESTS=OFF)
    if [ ! -e build-bench-old/src/.git ]; then
        git worktree add --detach build-bench-old/src "$old" >/dev/null 2>&1
    else
        git -C build-bench-old/src checkout -q --detach "$old"
    fi
    cmake -S build-bench-old/src -B build-bench-old/build "${options[@]}" >/dev/null
    cmake --build build-bench-old/build -j 4 --target "$1" >/dev/null
    cmake -S . -B build-bench "${options[@]}" >/dev/null
    cmake --build build-bench -j 4 --target "$1" >/dev/null
}
