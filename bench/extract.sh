#!/usr/bin/env bash
# Times the extraction engine over real Windows executables and libraries that
# Debian packages ship, beside icoutils' wrestool listing and extracting the
# icon groups of the same files in the same run.
#   bench/extract.sh [REPEAT]     (default 3 rounds over every file)
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

# Packages that ship PE files: the installer builder's stubs, tools and plug-ins, the
# installer loader, and the cross compiler's runtime libraries.
PACKAGES=(icoutils nsis-common win32-loader gcc-mingw-w64-x86-64-win32-runtime
          cmake g++ qt6-base-dev libgl-dev libbenchmark-dev)
REPEAT=${1:-3}

./dev.sh install "${PACKAGES[@]}"

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_BENCHMARKS=ON \
    -DPICTARO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target bench_extract >/dev/null

# One folder of links to every PE file those packages installed.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
n=0
for package in nsis-common win32-loader gcc-mingw-w64-x86-64-win32-runtime; do
    while read -r file; do
        [ -f "$file" ] || continue
        [ "$(head -c 2 "$file" | tr -d '\000')" = "MZ" ] || continue
        n=$((n + 1))
        ln -s "$file" "$corpus/$n-$(basename "$file")"
    done < <(dpkg -L "$package")
done
bytes=$(du -sLb "$corpus" | cut -f1)
echo "corpus: $n PE files, $((bytes / 1024)) KB, from nsis-common, win32-loader and the mingw-w64 runtime"

build-bench/bench/bench_extract "$corpus" --repeat="$REPEAT"

# wrestool: list every resource, then write every icon group out as an .ico
# (no decoding to pixels), once per file and round, as the engine does.
out=$(mktemp -d)
start=$(date +%s.%N)
groups=0
for ((round = 0; round < REPEAT; round++)); do
    for file in "$corpus"/*; do
        wrestool -l "$file" >/dev/null 2>&1 || true
        wrestool -x -t14 -o "$out" "$file" >/dev/null 2>&1 || true
    done
    groups=$(find "$out" -name '*.ico' | wc -l)
    rm -rf "${out:?}"/*
done
end=$(date +%s.%N)
rm -rf "$out"
awk -v s="$start" -v e="$end" -v n="$n" -v r="$REPEAT" -v g="$groups" 'BEGIN {
    t = e - s; if (t <= 0) t = 1e-9;
    printf "wrestool: %d files x %d, %d icon groups in %.3f s: %.0f files/s, %.0f groups/s\n", n, r, g, t, n * r / t, g * r / t
}'
