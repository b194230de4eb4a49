#!/usr/bin/env bash
# One entry point for setting up, building, running and testing Pictaro on a
# Debian 12 machine. Installs what is missing with apt-get (as root, or via sudo).
#   ./dev.sh run        install, build, start the program
#   ./dev.sh test       install, build, run every test
#   ./dev.sh sanitize   the tests again in build-asan under ASan and UBSan
#   ./dev.sh fuzz [S]   build the fuzzers with clang and run each for S seconds
#   ./dev.sh install P... install the Debian packages given that are missing
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libgl-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-14-dev fonts-dejavu-core xvfb xauth dpkg-dev desktop-file-utils
          appstream bash-completion parallel acl attr)
JOBS=$(nproc)

install_packages() { # packages...
    local missing=()
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() { # folder, extra CMake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTARO_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

run_tests() { # folder
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

case "${1:-}" in
run)
    install_packages "${PACKAGES[@]}"
    build build
    exec build/src/pictaro
    ;;
test)
    install_packages "${PACKAGES[@]}"
    build build
    run_tests build
    ;;
sanitize)
    install_packages "${PACKAGES[@]}"
    build build-asan -DPICTARO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    ;;
fuzz)
    install_packages "${PACKAGES[@]}"
    build build-fuzz -DPICTARO_BUILD_FUZZERS=ON -DPICTARO_BUILD_TESTS=OFF \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
    seconds=${2:-60}
    for fuzzer in build-fuzz/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer")
        corpus="build-fuzz/corpus/$name"
        mkdir -p "$corpus"
        # An input that takes longer than this fails the run like a crash:
        # every input is to be read within the engine's work budgets.
        "$fuzzer" -max_total_time="$seconds" -timeout=10 -artifact_prefix=build-fuzz/ "$corpus" fuzz/seeds/"$name"
    done
    ;;
install)
    shift
    install_packages "$@"
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
