#!/bin/sh
# Measures how close our 16-colour icon records stay to real full-colour icons,
# beside the fixed VGA table, and times building and decoding records. The
# icons are the full-colour PNG icons of Debian's GNOME icon theme drawn at
# 32 pixels or more (scaled to 32 x 32).
#
#   bench/quantize.sh [build folder]     (default: build-bench, a Release build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-bench"}
icons=/usr/share/icons/Adwaita

if [ ! -d "$icons/32x32/legacy" ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq adwaita-icon-theme libbenchmark-dev >/dev/null
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_BENCHMARKS=ON \
      -DPICTARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_quantize bench_records >/dev/null

"$build/bench/bench_quantize" --icons="$icons" --benchmark_min_time=0.5
"$build/bench/bench_records" --icons="$icons" --benchmark_min_time=0.5
