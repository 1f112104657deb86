#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, from the seeds in
# tests/fuzz/corpus/<target>/ plus what earlier runs of the same build
# found, and prints each target's figures. Exits non-zero when a target
# finds an input that crashes it or breaks one of its properties; the input
# is kept as <build>/fuzz-findings/<target>-crash-* (run the target on that
# file alone to repeat it).
#   usage: tests/fuzz/run.sh BUILD_FOLDER [SECONDS_PER_TARGET]   (default 20)
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run.sh BUILD_FOLDER [SECONDS_PER_TARGET]}"
seconds="${2:-20}"
list="$build/fuzz-targets.txt"
[[ -f "$list" ]] || {
    echo "run.sh: no fuzz build in $build (configure with -DVELMO_FUZZ=ON)" >&2
    exit 2
}
findings="$build/fuzz-findings"
mkdir -p "$findings"

failed=0
while IFS= read -r target; do
    [[ -n "$target" ]] || continue
    program="$build/tests/fuzz/velmo_fuzz_$target"
    work="$build/fuzz-corpus/$target"
    mkdir -p "$work"
    log="$findings/$target.log"
    # New inputs go to the first folder; the seeds in the tree stay as they are.
    "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$target-" "$work" "$here/corpus/$target" \
        >"$log" 2>&1
    rc=$?
    runs="$(awk '/stat::number_of_executed_units:/ {print $2}' "$log")"
    rate="$(awk '/stat::average_exec_per_sec:/ {print $2}' "$log")"
    inputs="$(find "$work" -type f | wc -l)"
    if ((rc == 0)); then
        printf '  %-12s %10s runs in %s s, %7s runs/s, %5s inputs in its corpus, nothing found\n' \
            "$target" "${runs:-?}" "$seconds" "${rate:-?}" "$inputs"
    else
        printf '  %-12s FOUND a failing input (status %d); the end of its log:\n' "$target" "$rc"
        grep -E 'property broken|ERROR|SUMMARY|Test unit written' "$log" | head -n 8 | sed 's/^/    /'
        failed=1
    fi
done <"$list"
exit "$failed"
