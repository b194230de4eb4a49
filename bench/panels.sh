#!/usr/bin/env bash
# The icon panels on big jobs (bench/gui/panel_runs.cpp): a collection of
# 100,000 icons opened in the library panel against reading it without a
# window, with peak memory and clearing; and "New collection" over 2,000
# copies of libwine's programs, with the time to the first icons, the longest
# stall of the window's thread, and the whole run against extraction alone.
#   bench/panels.sh [ROUNDS]      (default 3)
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-3}

./dev.sh install cmake g++ qt6-base-dev libgl-dev libbenchmark-dev

. bench/common.sh
bench_build bench_panel_runs pictaro-cli
runs=$(realpath "$build/bench/bench_panel_runs")
bench_scratch

echo "== a collection of 100,000 icons"
"$runs" collection 100000 "$ROUNDS"

if have_libwine; then
    echo "== New collection over 2,000 copies of libwine's programs with icons"
    cli=$(realpath "$build/src/pictaro-cli")
    mapfile -t every < <(libwine_pe_files)
    mapfile -t programs < <("$cli" count "${every[@]}" 2>/dev/null | awk -F '\t' '$1 > 0 { print $2 }')
    echo "${#programs[@]} of libwine's programs have icons"
    mkdir -p "$scratch/programs"
    for ((i = 0; i < 2000; i++)); do
        file=${programs[$((i % ${#programs[@]}))]}
        ln "$file" "$scratch/programs/$i-$(basename "$file")" 2>/dev/null || cp "$file" "$scratch/programs/$i-$(basename "$file")"
    done
    "$runs" folder "$scratch/programs" "$ROUNDS"
else
    echo "libwine cannot be installed here: the folder run is left out"
fi
