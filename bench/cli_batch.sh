#!/usr/bin/env bash
# pictaro-cli in batches, each figure paired with its peer in one run:
#  1. the PE files of Debian's libwine package (Windows libraries and
#     programs, used as data only) to icon files: `extract --ico` against
#     `wrestool -x -t14` over the same files in one process (target: at least
#     5 times faster);
#  2. the same files to a PNG picture of every image: `extract --png
#     --all-sizes` against wrestool followed by `icotool -x` on its icon files;
#  3. `extract -j 2` against `-j 1` on the work of 2 (target: at least 1.6
#     times faster on 2 cores);
#  4. the peak memory of `extract --png` over a collection of 100,000 icons
#     (written by bench_inputs; target: under 100 MB).
# 1 to 3 are left out, saying so, when libwine cannot be installed.
#   bench/cli_batch.sh [ROUNDS]     (default 3 rounds of each pair; medians)
#   BENCH_BUILD=FOLDER bench/cli_batch.sh   measures an existing Release build
#                                           (of another commit, say) instead
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${1:-3}
COLLECTION_ICONS=100000

./dev.sh install time icoutils cmake g++ qt6-base-dev libgl-dev libbenchmark-dev

. bench/common.sh
bench_build pictaro-cli bench_inputs
cli=$(realpath "$build/src/pictaro-cli")
inputs=$(realpath "$build/bench/bench_inputs")

bench_scratch

# Runs a command, appends its wall time in seconds to the named list.
timed() { # list-name command...
    local -n times=$1
    shift
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')")
}
files_in() { find "$1" -type f | wc -l; }

# Every run writes into a fresh folder, emptied before the clock starts.
# The sync leaves the final sync of the run timed next only what it writes.
fresh() { rm -rf "$scratch/out" && mkdir -p "$scratch/out" && sync; }
ours_ico() { "$cli" extract -j 1 --ico "$scratch/out/ico" "$scratch"/set/*; }
theirs_ico() { mkdir -p "$scratch/out/ico" && wrestool -x -t14 -o "$scratch/out/ico/" "$scratch"/set/*; }
ours_png() { "$cli" extract -j "$1" --png "$scratch/out/png" --all-sizes "$scratch"/set/*; }
theirs_png() {
    theirs_ico || true
    mkdir "$scratch/out/png" && icotool -x -o "$scratch/out/png" "$scratch"/out/ico/*.ico
}

if have_libwine; then
    libwine_pe_files | link_into "$scratch/set"
    cat "$scratch"/set/* >/dev/null # the same warm file cache for every run
    groups=$("$cli" count "$scratch"/set/* 2>/dev/null | awk -F '\t' '{ s += $1 } END { print s }')
    images=$("$cli" list --json "$scratch"/set/* 2>/dev/null | grep -o '"width"' | wc -l)
    echo "libwine: $(find "$scratch/set" -type f | wc -l) PE files, $groups icons, $images images;" \
        "$(nproc) processors, load $(cut -d ' ' -f 1-3 /proc/loadavg)"

    ours_ico_times=() theirs_ico_times=() ours_png_times=() theirs_png_times=() two_jobs_times=()
    for ((round = 0; round < ROUNDS; round++)); do
        fresh && timed ours_ico_times ours_ico
        ours_ico_files=$(files_in "$scratch/out/ico")
        fresh && timed theirs_ico_times theirs_ico
        theirs_ico_files=$(files_in "$scratch/out/ico")
        fresh && timed ours_png_times ours_png 1
        ours_png_files=$(files_in "$scratch/out/png")
        fresh && timed theirs_png_times theirs_png
        theirs_png_files=$(files_in "$scratch/out/png")
        fresh && timed two_jobs_times ours_png 2
    done

    # Prints a pair's medians, files written and ratio: title, target, then
    # label, list of times and files for ours and for theirs.
    pair() {
        local title=$1 target=$2 ours_label=$3 theirs_label=$6
        local -n ours_times=$4 theirs_times=$7
        local ours theirs
        ours=$(median "${ours_times[@]}")
        theirs=$(median "${theirs_times[@]}")
        echo
        echo "$title (median of $ROUNDS):"
        printf '  %-40s %s s, %d files\n' "$ours_label" "$ours" "$5" "$theirs_label" "$theirs" "$8"
        printf '  %-40s %s%s\n' "ratio theirs / ours:" "$(ratio "$theirs" "$ours")" "$target"
    }
    pair "icon files, every image as stored" "   (target: at least 5)" \
        "pictaro-cli extract --ico:" ours_ico_times "$ours_ico_files" \
        "wrestool -x -t14:" theirs_ico_times "$theirs_ico_files"
    pair "a PNG picture of every image" "" \
        "pictaro-cli extract --png --all-sizes:" ours_png_times "$ours_png_files" \
        "wrestool -x -t14, then icotool -x:" theirs_png_times "$theirs_png_files"

    one=$(median "${ours_png_times[@]}")
    two=$(median "${two_jobs_times[@]}")
    echo
    echo "the same pictures on one and on two jobs (median of $ROUNDS):"
    printf '  %-40s %s s\n' "-j 1:" "$one" "-j 2:" "$two"
    printf '  %-40s %s   (target: at least 1.6 on 2 cores)\n' "ratio -j 1 / -j 2:" "$(ratio "$one" "$two")"
    rm -rf "$scratch/set" "$scratch/out"
else
    echo "libwine cannot be installed here: the libwine figures are not measured"
fi

# The collection of many icons, as the engine's budget benchmark makes it.
"$inputs" "$scratch/in" --collection="$COLLECTION_ICONS" >/dev/null
fresh
/usr/bin/time -f '%e %M' -o "$scratch/time" "$cli" extract --png "$scratch/out/png" "$scratch/in/collection.ics" \
    >/dev/null 2>"$scratch/stderr" || true
read -r seconds kb < <(tail -1 "$scratch/time")
echo
echo "extract --png over a collection of $COLLECTION_ICONS icons:"
printf '  %-40s %s s, %d PNG files, %s\n' "time:" "$seconds" "$(files_in "$scratch/out/png")" \
    "$(grep -m1 'icons from' "$scratch/stderr" || echo 'no summary')"
printf '  %-40s %d MB   (target: under 100)\n' "peak memory:" "$((kb / 1024))"
