#!/usr/bin/env bash
# Browses, in the main window's file list, a folder that holds crafted files
# (three icon files whose PNG inflates to 8.6 GB each, and the engine's other
# hostile shapes) paired with a folder of ordinary files of the same names:
# the longest the window did not answer (target: under 100 ms), when the
# ordinary files' own icons came and when every icon settled.
#   bench/browse_crafted.sh [ROUNDS]      (default 3; ~25 MB of files a round)
#   BENCH_BUILD=FOLDER bench/browse_crafted.sh   measures an existing Release
#                                                build (of another commit, say)
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

./dev.sh install cmake g++ qt6-base-dev libgl-dev libpng-dev libbenchmark-dev

. bench/common.sh
bench_build bench_browse_crafted
bench_scratch
"$build/bench/bench_browse_crafted" "${1:-3}" "$scratch"
