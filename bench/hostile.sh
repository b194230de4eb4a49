#!/usr/bin/env bash
# What hostile inputs cost the command-line tool, with the budgets of one
# input it keeps (bench_inputs --amplification builds the inputs):
#  - peak memory of `extract --ico` over 16 copies of a program with large
#    icons (8 images of 4 MB), at -j 1 against -j 16, in paired runs
#    (target: -j 16 within a few hundred MB of -j 1);
#  - processor time and bytes written for a program whose 4,096 icons name
#    one 4 MB image (`extract --ico`: 16 GB without a budget) and one whose
#    4,096 icons each name a 1024 x 1024 PNG of their own (`count`: minutes
#    of decoding without a budget).
#   bench/hostile.sh [RUNS]      (paired runs of the memory figure, default 3)
#   BENCH_BUILD=FOLDER bench/hostile.sh   measures an existing build instead
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}

./dev.sh install time cmake g++ qt6-base-dev libgl-dev libbenchmark-dev

. bench/common.sh
bench_build pictaro-cli bench_inputs
cli=$(realpath "$build/src/pictaro-cli")
inputs=$(realpath "$build/bench/bench_inputs")

bench_scratch
"$inputs" "$scratch/in" --amplification >"$scratch/sizes"
mkdir "$scratch/copies"
for i in $(seq -w 1 16); do
    ln "$scratch/in/large-icons.exe" "$scratch/copies/large-$i.exe"
done

echo "budgets of one input (from pictaro-cli count --help):"
"$cli" count --help | sed -n '/^Budgets/,/^run goes/p' | sed 's/^/  /'

# Prints user+system seconds, peak MB and bytes written under $scratch/out.
measure() { # command...
    rm -rf "$scratch/out"
    mkdir "$scratch/out"
    /usr/bin/time -f '%U %S %M' -o "$scratch/time" "$@" >/dev/null 2>"$scratch/stderr" || true
    local user system kb bytes
    read -r user system kb < <(tail -1 "$scratch/time")
    bytes=$(du -sb "$scratch/out" | cut -f1)
    echo "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') $((kb / 1024)) $bytes"
}

echo
echo "peak memory, extract --ico over 16 copies of large-icons.exe:"
one=()
sixteen=()
for run in $(seq 1 "$RUNS"); do
    read -r _ mb1 _ < <(measure "$cli" extract -j 1 --ico "$scratch/out" "$scratch"/copies/*.exe)
    read -r _ mb16 _ < <(measure "$cli" extract -j 16 --ico "$scratch/out" "$scratch"/copies/*.exe)
    echo "  run $run: -j 1 $mb1 MB, -j 16 $mb16 MB"
    one+=("$mb1")
    sixteen+=("$mb16")
done
m1=$(median "${one[@]}")
m16=$(median "${sixteen[@]}")
echo "  median: -j 1 $m1 MB, -j 16 $m16 MB, difference $((${m16%.*} - ${m1%.*})) MB"

echo
echo "amplification (processor seconds, peak MB, bytes written):"
read -r cpu mb bytes < <(measure "$cli" extract --ico "$scratch/out" "$scratch/in/output-amplification.exe")
echo "  extract --ico output-amplification.exe: $cpu s, $mb MB, $bytes bytes ($((bytes >> 20)) MB)"
sed 's/^/    /' "$scratch/stderr" | grep -v "icons from" || true
read -r cpu mb bytes < <(measure "$cli" count "$scratch/in/decode-amplification.exe")
echo "  count decode-amplification.exe: $cpu s, $mb MB"
sed 's/^/    /' "$scratch/stderr"
