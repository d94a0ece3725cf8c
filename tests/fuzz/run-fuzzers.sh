#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, together with a copy of the core
# library instrumented the same way, runs each for a bounded time, and reports
# per target the inputs run, the edges covered and the crash inputs found.
#   tests/fuzz/run-fuzzers.sh [seconds-per-target]   (default 60)
# Builds with $DROPVANE_JOBS jobs (default: every core); the targets run one
# after another, one process each. ./dev fuzz installs clang and its runtime
# first, then runs this. Crash inputs
# land in build-fuzz/crashes/; copy them into corpus/ once fixed.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$top/build-fuzz
targets=(settings recent commands check types list commandline startrequest batch)

command -v clang++ >/dev/null ||
    { echo "run-fuzzers.sh: clang++ is not installed (./dev fuzz installs it)" >&2; exit 1; }
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDROPVANE_FUZZ=ON -DDROPVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"${DROPVANE_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" >/dev/null

status=0
summary=()
mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
    work=$build/corpus-$target
    log=$build/fuzz_$target.log
    mkdir -p "$work"
    rm -f "$build/crashes/$target-"*
    echo "== fuzz_$target for ${seconds}s"
    "$build/tests/fuzz/fuzz_$target" "$work" "$here/corpus/$target" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 \
        2>"$log" || status=1
    grep -E "^==.*ERROR|deadly signal|^SUMMARY" "$log" || true
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d ' ' -f 2)
    crashes=$(find "$build/crashes" -name "$target-*" | wc -l)
    summary+=("$(printf '%-10s %12s %8s %8s' "$target" "${runs:-?}" "${edges:-?}" "$crashes")")
done
printf '\n%-10s %12s %8s %8s\n' target runs edges crashes
printf '%s\n' "${summary[@]}"
exit $status
