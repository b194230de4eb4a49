#!/usr/bin/env bash
# The engine over the PE files of Debian's libwine package (Windows libraries
# and programs, used as data only), in three paired measurements:
#  1. `pictaro-cli count` of the set in a folder whose parent holds nothing
#     else, and in one whose parent holds 20,000 empty files (the engine looks
#     next to the parent for a stand-in of every file without icons): both
#     times and their ratio (target: at most 1.2);
#  2. `pictaro-cli extract --png` of the set onto the disk, against wrestool
#     writing every icon group as an .ico file and icotool writing their
#     images as PNG files: both times and the ratio (target: at least 5);
#  3. shell32.dll's icons counted and decoded in process, every round with a
#     fresh extractor (bench_extract): the time of one round.
#   bench/libwine.sh [ROUNDS]     (default 3 rounds of each pair; medians)
#   BENCH_BUILD=FOLDER bench/libwine.sh   measures an existing Release build
#                                         (of another commit, say) instead
# Installs what it needs with apt-get (as root, or via sudo); says so and
# stops when libwine cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${1:-3}
PARENT_ENTRIES=20000

./dev.sh install time icoutils cmake g++ qt6-base-dev libgl-dev libbenchmark-dev
. bench/common.sh
if ! have_libwine; then
    echo "libwine cannot be installed here: nothing measured"
    exit 0
fi

bench_build pictaro-cli bench_extract
cli=$(realpath "$build/src/pictaro-cli")
bench_scratch

mapfile -t set_files < <(libwine_pe_files)
shell32=$(printf '%s\n' "${set_files[@]}" | grep -m1 '/shell32\.dll$' || true)
echo "libwine: ${#set_files[@]} PE files, $(( $(du -cbL "${set_files[@]}" | tail -1 | cut -f1) / 1024 / 1024 )) MB"
cat "${set_files[@]}" >/dev/null # the same warm file cache for every run

# Two parents: one holding only the set's folder, one also holding many empty
# files.
for parent in empty full; do
    printf '%s\n' "${set_files[@]}" | link_into "$scratch/$parent/sub"
done
(cd "$scratch/full" && seq -f 'entry-%05g' "$PARENT_ENTRIES" | xargs touch)

# Runs a command; appends its wall time and its processor time (user and
# system, its child processes included) in seconds to the named lists. The
# wall time is the target's measure; the processor time moves less when
# others share the machine.
timed() { # wall-list processor-list command...
    local -n walls=$1 processor=$2
    shift 2
    /usr/bin/time -f '%e %U %S' -o "$scratch/time" "$@" >/dev/null 2>&1 || true
    local wall user system
    read -r wall user system < <(tail -1 "$scratch/time")
    walls+=("$wall")
    processor+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')")
}
# Prints one measured line: label, wall-list name, processor-list name.
line() {
    local -n walls=$2 processor=$3
    printf '  %-36s %6.2f s   (processor %.2f s)\n' "$1" "$(median "${walls[@]}")" "$(median "${processor[@]}")"
}
# Prints the ratio of two measured pairs of lists: label, a-wall, a-cpu, b-wall, b-cpu, target.
ratio_line() {
    local -n a_wall=$2 a_cpu=$3 b_wall=$4 b_cpu=$5
    printf '  %-36s %6s     (processor %s)   (target: %s)\n' "$1" \
        "$(ratio "$(median "${a_wall[@]}")" "$(median "${b_wall[@]}")")" \
        "$(ratio "$(median "${a_cpu[@]}")" "$(median "${b_cpu[@]}")")" "$6"
}

# 1. Count beside an empty and a crowded parent, rounds interleaved.
empty_wall=() empty_cpu=() full_wall=() full_cpu=()
for ((round = 0; round < ROUNDS; round++)); do
    timed empty_wall empty_cpu "$cli" count "$scratch"/empty/sub/*
    timed full_wall full_cpu "$cli" count "$scratch"/full/sub/*
done
icons=$("$cli" count "$scratch"/empty/sub/* 2>/dev/null | awk -F '\t' '{ s += $1 } END { print s }')
echo
echo "count, ${#set_files[@]} files, $icons icons (medians of $ROUNDS):"
line "beside an empty parent:" empty_wall empty_cpu
line "beside $PARENT_ENTRIES entries in the parent:" full_wall full_cpu
ratio_line "ratio crowded / empty:" full_wall full_cpu empty_wall empty_cpu "at most 1.2"

# 2. Pictures onto the disk: our tool against wrestool + icotool.
extract_ours() {
    rm -rf "$scratch/ours" && mkdir "$scratch/ours"
    "$cli" extract --png "$scratch/ours/png" "$scratch"/empty/sub/*
}
extract_theirs() {
    rm -rf "$scratch/theirs" && mkdir -p "$scratch/theirs/ico" "$scratch/theirs/png"
    for file in "$scratch"/empty/sub/*; do
        wrestool -x -t14 -o "$scratch/theirs/ico/" "$file" 2>/dev/null || true
    done
    icotool -x -o "$scratch/theirs/png" "$scratch"/theirs/ico/*.ico 2>/dev/null
}
export scratch cli
export -f extract_ours extract_theirs
ours_wall=() ours_cpu=() theirs_wall=() theirs_cpu=()
for ((round = 0; round < ROUNDS; round++)); do
    timed ours_wall ours_cpu bash -c extract_ours
    timed theirs_wall theirs_cpu bash -c extract_theirs
done
echo
echo "pictures onto the disk (medians of $ROUNDS):"
line "pictaro-cli extract --png:" ours_wall ours_cpu
echo "      $(find "$scratch/ours/png" -name '*.png' | wc -l) PNG files (one 32 x 32 a group)"
line "wrestool -x -t14, then icotool -x:" theirs_wall theirs_cpu
echo "      $(find "$scratch/theirs/ico" -name '*.ico' | wc -l) .ico files, $(find "$scratch/theirs/png" -name '*.png' | wc -l) PNG files (every image)"
ratio_line "ratio theirs / ours:" theirs_wall theirs_cpu ours_wall ours_cpu "at least 5"
rm -rf "$scratch/ours" "$scratch/theirs"

# 3. shell32.dll in process.
echo
if [ -n "$shell32" ]; then
    echo "shell32.dll in process (count and every icon, fresh extractor each round):"
    "$build/bench/bench_extract" "$shell32" --repeat=50 | sed 's/^/  /'
else
    echo "libwine has no shell32.dll here: in-process figure not measured"
fi
