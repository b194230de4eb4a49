#!/usr/bin/env bash
# Extracts every icon of a folder of real Windows programs and libraries that
# Debian packages ship, through the program's own extraction command, and
# lists a folder of 20,000 files; prints times and peak memory.
#   bench/extract_command.sh
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(nsis-common win32-loader gcc-mingw-w64-x86-64-win32-runtime gcc-mingw-w64-i686-win32-runtime
          python3-setuptools cmake g++ qt6-base-dev libgl-dev libbenchmark-dev)
./dev.sh install "${PACKAGES[@]}"

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_BENCHMARKS=ON \
    -DPICTARO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target bench_extract_command bench_file_list >/dev/null

# One folder of copies of every PE file those packages installed.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
n=0
for package in nsis-common win32-loader gcc-mingw-w64-x86-64-win32-runtime \
               gcc-mingw-w64-i686-win32-runtime python3-setuptools; do
    while read -r file; do
        [ -f "$file" ] || continue
        [ "$(head -c 2 "$file" | tr -d '\000')" = "MZ" ] || continue
        n=$((n + 1))
        cp "$file" "$corpus/$n-$(basename "$file")"
    done < <(dpkg -L "$package")
done
echo "corpus: $n PE files, $(( $(du -sb "$corpus" | cut -f1) / 1024 )) KB"
build-bench/bench/bench_extract_command "$corpus" "*"
echo
build-bench/bench/bench_file_list
