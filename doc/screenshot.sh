#!/usr/bin/env bash
# Takes the README's picture, doc/screenshot.png: the real window on a virtual
# X display with a window manager, after the icons of the Windows programs
# that Debian's libwine package ships (used as data only) were extracted and a
# few moved to the library (doc/screenshot.cpp does that part); then the same
# window at a scale factor of 2, as on a screen of twice the pixel density.
#   doc/screenshot.sh [OUT.png [OUT-AT-SCALE-2.png]]
#                     (default doc/screenshot.png and doc/screenshot-scale2.png)
#   SCREENSHOT_BUILD=FOLDER doc/screenshot.sh   builds in that folder instead
#                                               of build-screenshot
# Installs what it needs with apt-get (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-doc/screenshot.png}
out2=${2:-doc/screenshot-scale2.png}

./dev.sh install cmake g++ qt6-base-dev libgl-dev fonts-dejavu-core xvfb xauth openbox \
    imagemagick xdotool libwine
programs=$(dpkg -L libwine | grep -m1 '/x86_64-windows/notepad\.exe$' || true)
if [ -z "$programs" ]; then
    echo "libwine ships no 64-bit notepad.exe here: no picture taken" >&2
    exit 1
fi
programs=$(dirname "$programs")

build=${SCREENSHOT_BUILD:-build-screenshot}
if [ -n "${SCREENSHOT_BUILD:-}" ]; then
    cmake -S . -B "$build" -DPICTARO_BUILD_SCREENSHOT=ON >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTARO_BUILD_TESTS=OFF \
        -DPICTARO_BUILD_SCREENSHOT=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target readme_window

# A display number nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=:$display
work=$(mktemp -d)
pids=()
cleanup() { # the window first, the display last
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 2048x1536x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

take() { # scale factor, picture
    rm -f "$work/ready"
    mkfifo "$work/ready"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 "$build/doc/readme_window" "$programs" >"$work/ready" &
    local pid=$!
    pids+=($pid)
    read -r line <"$work/ready"
    [ "$line" = ready ]
    window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Pictaro' | head -1)
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    # Let the window manager draw the frame, and the window its last paint
    # (at scale 2, once the sharper drawings came).
    sleep 2
    import -window "$window" -frame "$2"
    echo "wrote $2 ($(identify -format '%wx%h' "$2"))"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
take 1 "$out"
take 2 "$out2"
