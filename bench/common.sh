# Shared by the benchmark scripts (sourced, from the repository's root):
# the Release build they measure, a scratch folder on the build's disk, the
# PE files of Debian's libwine package as data, and medians and ratios.

# Builds `targets` in build-bench (Release, benchmarks on), unless
# BENCH_BUILD names an existing build (of another commit, say) to measure;
# sets `build` to the folder used.
bench_build() { # target...
    build=${BENCH_BUILD:-}
    if [ -z "$build" ]; then
        build=build-bench
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_BENCHMARKS=ON \
            -DPICTARO_BUILD_TESTS=OFF >/dev/null
        cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
    fi
}

# Sets `scratch` to a new folder on the disk the build is on (not a memory
# file system), so that writing files costs what it costs a user; it goes
# when the script ends.
bench_scratch() {
    mkdir -p build-bench
    scratch=$(mktemp -d -p build-bench)
    trap 'rm -rf "$scratch"' EXIT
}

# Installs libwine; false when it cannot be had here.
have_libwine() {
    ./dev.sh install libwine >/dev/null 2>&1 && dpkg -L libwine >/dev/null 2>&1
}

# Every file of libwine that starts with "MZ", one a line.
libwine_pe_files() {
    local file
    while read -r file; do
        [ -f "$file" ] || continue
        [ "$(head -c 2 "$file" | tr -d '\000')" = "MZ" ] || continue
        echo "$file"
    done < <(dpkg -L libwine)
}

# Hard-links (copies where links are refused) the files named on standard
# input into `folder` under their own names, so that the folder is really
# where the engine finds them, whatever it does with links.
link_into() { # folder
    local file target
    mkdir -p "$1"
    while read -r file; do
        target="$1/$(basename "$file")"
        [ -e "$target" ] && target="$target-$(stat -c %i "$file")" # same name in two folders
        ln "$file" "$target" 2>/dev/null || cp "$file" "$target"
    done
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
