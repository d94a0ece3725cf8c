#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a bounded time.
#   tests/fuzz/run-fuzzers.sh [seconds-per-target]   (default 60)
# Crash inputs land in build-fuzz/crashes/; copy them into corpus/ once fixed.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$top/build-fuzz

if ! command -v clang++ >/dev/null; then
    sudo=$([ "$(id -u)" = 0 ] || echo sudo)
    $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev
fi
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDROPVANE_FUZZ=ON -DDROPVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_settings fuzz_recent >/dev/null

status=0
for target in settings recent; do
    work=$build/corpus-$target
    mkdir -p "$work" "$build/crashes"
    echo "== fuzz_$target for ${seconds}s"
    "$build/tests/fuzz/fuzz_$target" "$work" "$here/corpus/$target" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 \
        2>"$build/fuzz_$target.log" || status=1
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^==.*ERROR|deadly signal" \
        "$build/fuzz_$target.log" || true
done
ls "$build/crashes"
exit $status
