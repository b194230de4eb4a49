#!/usr/bin/env bash
# System calls pictaro-cli makes for each input file, counted by `strace -c
# -f` (threads included): a run over N files less a run over the first of
# them, divided by N - 1, so that start-up is left out. The files are the PE
# files of Debian's libwine package that hold icons (used as data only),
# each under a name of its own; the collection is made of them.
#   bench/syscalls.sh [N]              (default 40 files)
#   BENCH_BUILD=FOLDER bench/syscalls.sh   counts an existing build instead
set -euo pipefail
cd "$(dirname "$0")/.."

COUNT=${1:-40}

./dev.sh install cmake g++ qt6-base-dev strace
. bench/common.sh
if ! have_libwine; then
    echo "libwine cannot be installed here: nothing counted"
    exit 0
fi
bench_build pictaro-cli
cli=$(realpath "$build/src/pictaro-cli")
bench_scratch
scratch=$(realpath "$scratch")

libwine_pe_files | link_into "$scratch/all"
"$cli" count "$scratch"/all/* 2>/dev/null | awk -F '\t' '$1 > 0 { print $2 }' | head -n "$COUNT" >"$scratch/with-icons"
mapfile -t files <"$scratch/with-icons"
# The same files each as a collection of its icons.
mkdir -p "$scratch/ics"
collections=()
for file in "${files[@]}"; do
    "$cli" extract -o "$scratch/ics/$(basename "$file").ics" "$file" >/dev/null 2>&1 || continue
    collections+=("$scratch/ics/$(basename "$file").ics")
done

calls() { # command...: the system calls of the whole run
    strace -c -f -o "$scratch/summary" "$@" >/dev/null 2>&1 || true
    awk '$NF == "total" { print $4 }' "$scratch/summary"
}
per_file() { # label, inputs (name of an array), command with INPUTS where the inputs go...
    local label=$1 inputs_name=$2 word all=() first=()
    shift 2
    local -n inputs=$inputs_name
    for word in "$@"; do
        if [ "$word" = INPUTS ]; then all+=("${inputs[@]}") first+=("${inputs[0]}"); else all+=("$word") first+=("$word"); fi
    done
    rm -rf "$scratch/out" && mkdir -p "$scratch/out"
    local many one
    many=$(calls "${all[@]}")
    rm -rf "$scratch/out" && mkdir -p "$scratch/out"
    one=$(calls "${first[@]}")
    awk -v label="$label" -v many="$many" -v one="$one" -v n="${#inputs[@]}" \
        'BEGIN { printf "  %-44s %8.1f   (%d calls for %d files, %d for one)\n", label, (many - one) / (n - 1), many, n, one }'
}

echo "system calls a file, ${#files[@]} libwine files with icons; pictaro-cli of $build"
per_file "count" files "$cli" count -j 1 INPUTS
per_file "list" files "$cli" list -j 1 INPUTS
per_file "extract -o" files "$cli" extract -j 1 -o "$scratch/out/all.ics" INPUTS
per_file "extract --png" files "$cli" extract -j 1 --png "$scratch/out" INPUTS
per_file "extract -j 2 --png --all-sizes" files "$cli" extract -j 2 --png "$scratch/out" --all-sizes INPUTS
per_file "count of collections" collections "$cli" count -j 1 INPUTS
per_file "extract --png of collections" collections "$cli" extract -j 1 --png "$scratch/out" INPUTS
# The thumbnailer takes one file a run: its calls on that file's name or
# descriptor are what one open saves.
thumb=${files[0]}
strace -f -o "$scratch/trace" "$cli" thumbnail -s 256 "$thumb" "$scratch/out/thumb.png" >/dev/null 2>&1 || true
printf '  %-44s %8d   (of %d in the run)\n' "thumbnail: calls naming the input" \
    "$(grep -c -F "$(basename "$thumb")\"" "$scratch/trace" || true)" "$(wc -l <"$scratch/trace")"
