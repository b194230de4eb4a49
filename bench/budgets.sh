#!/usr/bin/env bash
# Wall time and peak memory of the command-line tool on inputs that a reader
# without work budgets spends seconds to hours and gigabytes on:
#  - small crafted files (bench_inputs writes them; tests/support/HostileFiles.h
#    describes each shape), through `count` and `extract -o` (target: each
#    well under a second and under 100 MB), with the icons each gave beside
#    the icons a sound reader gives;
#  - a collection of 100,000 icons through `extract --png` and `extract -o`
#    (target: under 100 MB);
#  - the inflate shapes: icon files of one PNG whose 8 MB of data inflate to
#    8 GB, through `count`, `extract -o` and `thumbnail` (target: each under
#    0.1 s, the start of the tool included);
#  - with libwine installed: `extract --png --size max` against
#    `extract --png --all-sizes` over libwine's PE files, in paired runs
#    (target: a median ratio of at most 1).
#   bench/budgets.sh [LIMIT]     (seconds before a run on a crafted file is
#                                 stopped, default 60; 15 times that for the
#                                 collection)
#   BENCH_BUILD=FOLDER bench/budgets.sh   measures an existing Release build
#                                         (of another commit, say) instead
# Every run is also held to 4 GB of address space, so that a reader without
# budgets fails instead of taking the machine's memory.
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

LIMIT=${1:-60}
# Writing 100,000 pictures takes minutes without budgets; the memory figure
# needs the run to end.
COLLECTION_LIMIT=$((LIMIT * 15))
ADDRESS_SPACE_KB=$((4 * 1024 * 1024))

./dev.sh install time cmake g++ qt6-base-dev libgl-dev libbenchmark-dev

. bench/common.sh
bench_build pictaro-cli bench_inputs
cli=$(realpath "$build/src/pictaro-cli")
inputs=$(realpath "$build/bench/bench_inputs")

bench_scratch
"$inputs" "$scratch/in" >"$scratch/sizes"

# Runs a command under the limits; prints seconds, peak MB, the icons it
# reported, and whether it kept to the targets.
measure() { # label expected-icons max-seconds limit command...
    local label=$1 expected=$2 max_seconds=$3 limit=$4
    shift 4
    rm -rf "$scratch/out"
    mkdir "$scratch/out"
    (
        ulimit -v "$ADDRESS_SPACE_KB"
        /usr/bin/time -f '%e %M %x' -o "$scratch/time" timeout "$limit" "$@" >"$scratch/stdout" 2>"$scratch/stderr"
    ) || true
    local seconds kb status icons note
    read -r seconds kb status < <(tail -1 "$scratch/time")
    case "$1 $2" in
    *" count") icons=$(awk -F '\t' '{ s += $1 } END { print s + 0 }' "$scratch/stdout") ;;
    *) icons=$(sed -n 's/^\([0-9]*\) icons from .*/\1/p' "$scratch/stderr" | tail -1) ;;
    esac
    if [ "$status" = 124 ]; then
        note="stopped after $limit s"
        icons="-"
    elif awk -v s="$seconds" -v k="$kb" -v m="$max_seconds" 'BEGIN { exit !(s < m && k < 100 * 1024) }'; then
        note="ok"
    else
        note="OVER"
    fi
    case "$status" in 0 | 1 | 124) ;; *) note="$note, exit $status" ;; esac
    [ "${icons:--}" = "-" ] || [ "$icons" = "$expected" ] || note="$note, $expected icons expected"
    printf '  %-34s %8.2f s %8.1f MB %7s icons   %s\n' "$label" "$seconds" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" \
        "${icons:--}" "$note"
}

echo "crafted files: count and extract -o (targets: well under 1 s, under 100 MB)"
while IFS=$'\t' read -r name bytes; do
    case "$name" in
    shared-group-data.exe | truncated-png-groups.exe) expected=65535 ;;
    truncated-png.ico) expected=1 ;;
    shared-language-directory.exe) expected=6 ;;
    group-entry-at-icon-type.exe | undecodable-middle-group.exe) expected=2 ;;
    *) continue ;;
    esac
    echo " $name ($((bytes / 1024)) KB)"
    measure "count" "$expected" 1 "$LIMIT" "$cli" count "$scratch/in/$name"
    measure "extract -o" "$expected" 1 "$LIMIT" "$cli" extract -o "$scratch/out/icons.ics" "$scratch/in/$name"
done <"$scratch/sizes"

echo
echo "inflate shapes: count, extract -o and thumbnail (target: each under 0.1 s)"
while IFS=$'\t' read -r name bytes; do
    case "$name" in
    *-text-chunks.ico | *-colour-profile.ico) expected=1 ;;
    zeros-*.ico | interlaced-*.ico | rows-cut-short.ico) expected=0 ;;
    *) continue ;;
    esac
    echo " $name ($((bytes / 1024)) KB)"
    measure "count" "$expected" 0.1 "$LIMIT" "$cli" count "$scratch/in/$name"
    measure "extract -o" "$expected" 0.1 "$LIMIT" "$cli" extract -o "$scratch/out/icons.ics" "$scratch/in/$name"
    measure "thumbnail" "-" 0.1 "$LIMIT" "$cli" thumbnail -t 0 "$scratch/in/$name" "$scratch/out/t.png"
done <"$scratch/sizes"

collection=$(awk -F '\t' '$1 == "collection.ics" { print $2 }' "$scratch/sizes")
records=$(((collection - 13) / 766))
echo
echo "a collection of $records icons ($((collection / 1024 / 1024)) MB) (target: under 100 MB)"
measure "extract --png" "$records" "$COLLECTION_LIMIT" "$COLLECTION_LIMIT" "$cli" extract --png "$scratch/out/png" "$scratch/in/collection.ics"
measure "extract -o" "$records" "$COLLECTION_LIMIT" "$COLLECTION_LIMIT" "$cli" extract -o "$scratch/out/icons.ics" "$scratch/in/collection.ics"

if have_libwine; then
    mapfile -t set_files < <(libwine_pe_files)
    cat "${set_files[@]}" >/dev/null # the same warm file cache for every run
    echo
    echo "libwine (${#set_files[@]} PE files): extract --png --size max against --all-sizes (target: ratio at most 1)"
    ratios=()
    for round in 1 2 3; do
        for mode in max all; do
            rm -rf "$scratch/out"
            if [ "$mode" = max ]; then set -- --size max; else set -- --all-sizes; fi
            /usr/bin/time -f '%e' -o "$scratch/time" "$cli" extract -j 1 --png "$scratch/out" "$@" "${set_files[@]}" \
                >/dev/null 2>&1 || true
            eval "seconds_$mode=$(tail -1 "$scratch/time")"
        done
        # shellcheck disable=SC2154 # set by eval above
        ratios+=("$(ratio "$seconds_max" "$seconds_all")")
        printf '  round %d: --size max %6.2f s, --all-sizes %6.2f s, ratio %s\n' "$round" "$seconds_max" "$seconds_all" "${ratios[-1]}"
    done
    echo "  median ratio: $(median "${ratios[@]}")"
else
    echo
    echo "libwine cannot be installed here: --size max against --all-sizes not measured"
fi
