#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (build-bench) and runs them all, ending with the
# table "figure | median | target | met?". Options: RUNS=n (process runs, default 9),
# REPETITIONS=n (benchmark repetitions, default 7), TRANSFER_RUNS=n (backup and restore runs,
# default 3).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
runs=${RUNS:-9}
repetitions=${REPETITIONS:-7}
transfer_runs=${TRANSFER_RUNS:-3}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUXORA_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" luxora-bench-core luxora-bench-link luxora-bench-timing >/dev/null

export QT_QPA_PLATFORM=offscreen LC_ALL=C LANG=C
json=$(mktemp)
rows=$(mktemp)
# The programs' daily traffic logs go here, not into the user's data folder.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$json" "$rows" "$XDG_DATA_HOME"' EXIT

"$build/bench/luxora-bench-core" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" \
    --benchmark_out_format=json >&2
python3 "$root/bench/summarize_core.py" "$json" >"$rows"
"$build/bench/luxora-bench-link" --runs "$runs" \
    --devsim "$build/luxora-devsim" \
    --listing-probe "$build/bench/luxora-bench-listing" \
    --startup-probe "$build/bench/luxora-bench-startup" \
    --replug-probe "$build/bench/luxora-bench-replug" \
    --cli "$build/luxora-cli" --restore-probe "$build/bench/luxora-bench-restore" \
    --transfer-runs "$transfer_runs" >>"$rows"

echo
{
    echo "figure | median | target | met?"
    echo "--- | --- | --- | ---"
    cat "$rows"
} | column -t -s '|' -o '|'

# Figure 10, the camera timing: its own tables (accuracy, speed and memory).
echo
"$build/bench/luxora-bench-timing"
