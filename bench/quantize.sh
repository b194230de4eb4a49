#!/bin/sh
# Measures how close our 16-colour icon records stay to real full-colour
# icons beside pngquant asked for 16 colours (with its dithering, and
# without), and times the reduction and building records. The icons are
# those of the Windows-format files Debian ships (libwine's programs and
# libraries, NSIS, win32-loader) and the 32 x 32 PNGs of the icon themes.
#
#   bench/quantize.sh [build folder [bench_quantize options]]
#       (default: build-bench, a Release build; --search=40, say, adds what a
#       long search of the benchmark's own reaches, the least error in sight,
#       and the same with no black entry kept; some ten minutes)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-bench"}
if [ $# -gt 0 ]; then shift; fi

if ! command -v pngquant >/dev/null || [ ! -d /usr/share/icons/Adwaita/32x32 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq pngquant adwaita-icon-theme libbenchmark-dev >/dev/null
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_BENCHMARKS=ON \
      -DPICTARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_quantize bench_records >/dev/null

"$build/bench/bench_quantize" --benchmark_min_time=0.5 "$@"
"$build/bench/bench_records" --icons=/usr/share/icons/Adwaita --benchmark_min_time=0.5
