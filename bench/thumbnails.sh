#!/usr/bin/env bash
# The thumbnailer as a file manager runs it, once for each file of a folder:
# `pictaro-cli thumbnail -s SIZE FILE OUT.png` over every PE file of Debian's
# libwine package (Windows libraries and programs, used as data only) and
# over the crafted files of bench_inputs (tests/support/HostileFiles.h). For
# each set: how many files gave a picture, the median and the slowest run
# (target: every run well under the second a file manager is promised), and
# any file left behind by a run without a picture (target: none).
#   bench/thumbnails.sh [SIZE]     (default 256)
#   BENCH_BUILD=FOLDER bench/thumbnails.sh   measures an existing Release build
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZE=${1:-256}

./dev.sh install cmake g++ qt6-base-dev libgl-dev libbenchmark-dev
. bench/common.sh
bench_build pictaro-cli bench_inputs
cli=$(realpath "$build/src/pictaro-cli")
inputs=$(realpath "$build/bench/bench_inputs")
bench_scratch

# Runs the thumbnailer on each file named on standard input; prints the
# summary line of the set.
thumbnail_each() { # label
    local file start end status pictures=0 others=0 times=()
    mkdir -p "$scratch/out"
    while read -r file; do
        start=$(date +%s%N)
        status=0
        "$cli" thumbnail -s "$SIZE" "$file" "$scratch/out/thumb.png" 2>/dev/null || status=$?
        end=$(date +%s%N)
        times+=("$(( (end - start) / 1000000 ))")
        if [ "$status" -eq 0 ]; then
            pictures=$((pictures + 1))
            rm -f "$scratch/out/thumb.png"
        else
            others=$((others + 1))
        fi
    done
    local slowest
    slowest=$(printf '%s\n' "${times[@]}" | sort -g | tail -1)
    printf '  %-28s %4d files, %4d pictures, median %4s ms, slowest %4s ms, %d files left behind\n' \
        "$1" "$((pictures + others))" "$pictures" "$(median "${times[@]}")" "$slowest" \
        "$(find "$scratch/out" -mindepth 1 | wc -l)"
    rm -rf "$scratch/out"
}

echo "pictaro-cli thumbnail -s $SIZE, one run a file; $(nproc) processors, load $(cut -d ' ' -f 1-3 /proc/loadavg)"
if have_libwine; then
    libwine_pe_files | thumbnail_each "libwine's PE files:"
else
    echo "  libwine cannot be installed here: its files are not measured"
fi
"$inputs" "$scratch/in" >/dev/null
find "$scratch/in" -type f | sort | thumbnail_each "crafted files:"
