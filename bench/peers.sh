#!/usr/bin/env bash
# pictaro-cli, its thumbnailer and the window, each paired in one run with a
# peer that does the same work on this machine, over the PE files of Debian's
# libwine package (Windows libraries and programs, used as data only). Every
# figure is a ratio of times of runs made one right after the other (which
# goes first alternates), given as min / median / max over PAIRS pairs, so
# that a busy machine moves both sides of a pair alike:
#  1. start-up: `--help`, and `count` of one program, against wrestool's
#     `--help` and `-l` of it (each side run 40 times a pair, by
#     bench/spawn_runs.c, without a shell in between);
#  2. the thumbnail of a file with icons (20 of them, one run a file)
#     against bench/peer_thumbnailer.sh: wrestool, icotool and convert;
#  3. `extract --png --all-sizes` against `wrestool -x` and `icotool -x`;
#  4. `count` and `extract -o` against reading only the .rsrc sections of
#     the same files (bench/rsrc_sections.c);
#  5. what `-j 2` gains over `-j 1` (`extract --png --all-sizes` of the set,
#     and `extract --png` of a collection of 100,000 records that pictaro-cli
#     makes of the set), against what two gzip processes gain over one doing
#     the same two parts in turn;
#  6. the window with a collection of 100,000 records opened in its library
#     panel until it settles (bench_panel_runs open) against `pictaro-cli
#     list` of it, and the window's memory per icon; for the collection made
#     of the set, whose icons repeat, and for one of records all unlike.
# A peer that is not installed is left out, saying so.
#   bench/peers.sh [PAIRS [PART...]]   (default 5 pairs, every part: 1 to 6)
#   BENCH_BUILD=FOLDER bench/peers.sh   measures an existing build instead
set -euo pipefail
cd "$(dirname "$0")/.."

PAIRS=${1:-5}
shift || true
PARTS=" ${*:-1 2 3 4 5 6} "
part() { [[ $PARTS == *" $1 "* ]]; }
STARTS=40
THUMBNAILS=20
RECORDS=100000

./dev.sh install cmake g++ qt6-base-dev libgl-dev libbenchmark-dev gzip
. bench/common.sh
if ! have_libwine; then
    echo "libwine cannot be installed here: nothing measured"
    exit 0
fi
bench_build pictaro-cli bench_panel_runs
cli=$(realpath "$build/src/pictaro-cli")
window=$(realpath "$build/bench/bench_panel_runs")
bench_scratch
scratch=$(realpath "$scratch")
cc -O2 -o "$scratch/rsrc_sections" bench/rsrc_sections.c
cc -O2 -o "$scratch/spawn_runs" bench/spawn_runs.c
spawn_runs=$scratch/spawn_runs
peer_thumbnailer=$(realpath bench/peer_thumbnailer.sh)

installed() { command -v "$1" >/dev/null 2>&1; }
missing() { # peer...
    local peer
    for peer in "$@"; do
        installed "$peer" || { echo "  left out: $peer is not installed"; return 0; }
    done
    return 1
}

# The wall time of a command in seconds, its output thrown away.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v t="$((end - start))" 'BEGIN { printf "%.4f", t / 1e9 }'
}
divide() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }
spread() { # values...: min / median / max
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}
row() { # work, figures, issue's figure before, target
    printf '  %-58s %-20s %-8s %s\n' "$1" "$2" "$3" "$4"
}

# Runs `ours` and `theirs` PAIRS times, each time after `before`, and
# prints the row of ours / theirs.
pair() { # work before ours theirs was target
    local work=$1 before=$2 ours=$3 theirs=$4 i a b ratios=() as=() bs=()
    for ((i = 0; i < PAIRS; i++)); do
        if ((i % 2)); then
            $before && b=$(seconds $theirs)
            $before && a=$(seconds $ours)
        else
            $before && a=$(seconds $ours)
            $before && b=$(seconds $theirs)
        fi
        as+=("$a") bs+=("$b") ratios+=("$(divide "$a" "$b")")
    done
    row "$work" "$(spread "${ratios[@]}")" "$5" "$6"
    printf '  %-58s %s s against %s s (medians)\n' "" "$(median "${as[@]}")" "$(median "${bs[@]}")"
}

libwine_pe_files | link_into "$scratch/set"
cat "$scratch"/set/* >/dev/null # the same warm file cache for every run
set_files=("$scratch"/set/*)
"$cli" count "${set_files[@]}" 2>/dev/null | awk -F '\t' '$1 > 0 { print $2 }' >"$scratch/with-icons"
program=$(grep -m1 '/notepad\.exe$' "$scratch/with-icons" || head -n 1 "$scratch/with-icons")
mapfile -t thumbnail_files < <(head -n "$THUMBNAILS" "$scratch/with-icons")
mkdir -p "$scratch/out"
fresh() { rm -rf "$scratch/out" && mkdir -p "$scratch/out" && sync; }
nothing() { :; }

echo "libwine: ${#set_files[@]} PE files, $(wc -l <"$scratch/with-icons") with icons;" \
    "$(nproc) processors, load $(cut -d ' ' -f 1-3 /proc/loadavg) at the start;" \
    "pictaro-cli of $build; $PAIRS pairs"
row "work" "ours / peer: min / median / max" "issue" "target"

part 1 && echo "1. start-up ($STARTS runs a side, each pair)"
if part 1 && ! missing wrestool; then
    help_ours() { "$spawn_runs" "$STARTS" "$cli" --help; }
    help_theirs() { "$spawn_runs" "$STARTS" wrestool --help; }
    pair "--help against wrestool --help" nothing help_ours help_theirs 6 "<= 2.5"
    count_ours() { "$spawn_runs" "$STARTS" "$cli" count "$program"; }
    count_theirs() { "$spawn_runs" "$STARTS" wrestool -l -t14 "$program"; }
    pair "count $(basename "$program") against wrestool -l -t14" nothing count_ours count_theirs 3.9 "<= 2.5"
    # What loading the class library's core alone costs (the distribution's
    # shared QtCore with its ICU, glib and PCRE): the least pictaro-cli can
    # start in, against the same peer.
    printf '#include <QString>\n#include <cstdio>\nint main(int, char **argv) { std::puts(qPrintable(QString::fromUtf8(argv[0]))); }\n' \
        >"$scratch/qtcore_alone.cpp"
    # shellcheck disable=SC2046 # the flags are words
    c++ -O2 -fPIC -o "$scratch/qtcore_alone" "$scratch/qtcore_alone.cpp" $(pkg-config --cflags --libs Qt6Core)
    floor_ours() { "$spawn_runs" "$STARTS" "$scratch/qtcore_alone"; }
    pair "(floor) a program that only loads QtCore, against --help" nothing floor_ours help_theirs - -
fi

part 2 && echo "2. thumbnails of ${#thumbnail_files[@]} files with icons, one run a file"
if part 2 && ! missing wrestool icotool convert; then
    thumbnails_ours() {
        local file
        for file in "${thumbnail_files[@]}"; do "$cli" thumbnail -s 256 "$file" "$scratch/out/thumb.png"; done
    }
    thumbnails_theirs() {
        local file
        for file in "${thumbnail_files[@]}"; do "$peer_thumbnailer" 256 "$file" "$scratch/out/thumb.png"; done
    }
    pair "thumbnail -s 256 against wrestool + icotool + convert" fresh thumbnails_ours thumbnails_theirs 0.29 "<= 0.15"
fi

part 3 && echo "3. a PNG of every image of every icon of the set"
if part 3 && ! missing wrestool icotool; then
    every_png_ours() { "$cli" extract -j 1 --png "$scratch/out/png" --all-sizes "${set_files[@]}"; }
    every_png_theirs() {
        mkdir -p "$scratch/out/ico" "$scratch/out/png"
        wrestool -x -t14 -o "$scratch/out/ico/" "${set_files[@]}"
        icotool -x -o "$scratch/out/png" "$scratch"/out/ico/*.ico
    }
    pair "extract --png --all-sizes against wrestool -x + icotool -x" fresh every_png_ours every_png_theirs 0.6 "<= 0.3"
fi

if part 4; then
    echo "4. against reading only the .rsrc sections of the set"
    read_sections() { "$scratch/rsrc_sections" "${set_files[@]}"; }
    count_set() { "$cli" count -j 1 "${set_files[@]}"; }
    collect_set() { "$cli" extract -j 1 -o "$scratch/out/set.ics" "${set_files[@]}"; }
    pair "count" nothing count_set read_sections 1.34 "<= 1.15"
    pair "extract -o" fresh collect_set read_sections 2.1 "<= 1.5"
fi
part 5 || part 6 || exit 0

# A collection of exactly RECORDS records made by pictaro-cli from the set:
# whole copies of the set's collection, then files whose icons fill the rest
# (each as often as it fits, the files of most icons first).
"$cli" extract -o "$scratch/set.ics" "${set_files[@]}" >/dev/null 2>&1 || true
per_set=$("$cli" count "$scratch/set.ics" | cut -f 1)
copies=$((RECORDS / per_set))
rest=$((RECORDS - copies * per_set))
"$cli" count "${set_files[@]}" 2>/dev/null | sort -t $'\t' -k1,1nr |
    awk -F '\t' -v rest="$rest" '$1 > 0 { while ($1 <= rest) { rest -= $1; print $2 } }' >"$scratch/rest"
mapfile -t rest_files <"$scratch/rest"
collection_inputs=()
for ((i = 0; i < copies; i++)); do collection_inputs+=("$scratch/set.ics"); done
"$cli" extract -o "$scratch/many.ics" "${collection_inputs[@]}" "${rest_files[@]}" >/dev/null 2>&1 || true
many=$scratch/many.ics
records=$("$cli" count "$many" | cut -f 1)

if part 5; then
    echo "5. -j 2 against -j 1, as a share of what two gzip processes gain"
    head -c 32M < <(cat "${set_files[@]}") >"$scratch/part"
    split -n 2 "$scratch/part" "$scratch/part-"
    gzip_one() { gzip -c "$scratch/part-aa" >/dev/null && gzip -c "$scratch/part-ab" >/dev/null; }
    gzip_two() { gzip -c "$scratch/part-aa" >/dev/null & gzip -c "$scratch/part-ab" >/dev/null & wait; }
    jobs_pair() { # work, command taking the number of jobs
        local work=$1 run=$2 i one two g1 g2 shares=() gains=() controls=()
        for ((i = 0; i < PAIRS; i++)); do
            fresh && one=$(seconds $run 1)
            fresh && two=$(seconds $run 2)
            g1=$(seconds gzip_one)
            g2=$(seconds gzip_two)
            gains+=("$(divide "$one" "$two")") controls+=("$(divide "$g1" "$g2")")
            shares+=("$(divide "$(divide "$one" "$two")" "$(divide "$g1" "$g2")")")
        done
        row "$work" "$(spread "${shares[@]}")" 0.75 ">= 0.9"
        printf '  %-58s -j 1 / -j 2: %s; gzip, one / two: %s\n' "" "$(spread "${gains[@]}")" "$(spread "${controls[@]}")"
    }
    set_jobs() { "$cli" extract -j "$1" --png "$scratch/out/png" --all-sizes "${set_files[@]}"; }
    collection_jobs() { "$cli" extract -j "$1" --png "$scratch/out/png" "$many"; }
    jobs_pair "extract --png --all-sizes of the set" set_jobs
    jobs_pair "extract --png of a collection of $records records" collection_jobs
fi

if part 6; then
    # The set's collection holds few different icons, each many times over,
    # as real collections repeat standard icons, and the window holds each
    # different record once. The same rows for a collection of as many
    # records all unlike (the set's, each marked with its number) show what
    # the window costs without that repetition.
    "$window" distinct "$scratch/set.ics" "$scratch/distinct.ics" "$records"
    window_rows() { # collection, issue's figures before (time, memory)
        local collection=$1 i ms icons peak alone different list ratios=() per_icon=() window_ms=() list_s=()
        for ((i = 0; i < PAIRS; i++)); do
            ((i % 2)) && list=$(seconds "$cli" list "$collection")
            read -r ms icons peak alone different < <("$window" open "$collection" 2>/dev/null || echo "0 0 0 0 0")
            ((i % 2)) || list=$(seconds "$cli" list "$collection")
            window_ms+=("$ms") list_s+=("$list")
            ratios+=("$(divide "$(divide "$ms" 1000)" "$list")")
            per_icon+=("$(divide "$((peak - alone))" "$((icons > 0 ? icons : 1))")")
        done
        echo "  $icons icons of $different different records:"
        row "opened in the library panel against list" "$(spread "${ratios[@]}")" "$2" "<= 1.2"
        printf '  %-58s %s ms against %s s (medians)\n' "" "$(median "${window_ms[@]}")" "$(median "${list_s[@]}")"
        row "the window's memory per icon, KiB" "$(spread "${per_icon[@]}")" "$3" "<= 0.6"
    }
    echo "6. the window settled on a collection of $records records"
    window_rows "$many" 1.64 1.07
    window_rows "$scratch/distinct.ics" - -
fi
echo "load $(cut -d ' ' -f 1-3 /proc/loadavg) at the end"
