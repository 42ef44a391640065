#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   tools/dev.sh run [hollowmere|posecraft]   install what is missing, build, start a program
#                                             (the game when none is named) in its data folder
#   tools/dev.sh test                         install what is missing, build with the sanitizers,
#                                             run every test
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

packages=(
    build-essential cmake pkg-config git
    libglfw3-dev libglew-dev freeglut3-dev librapidxml-dev libglm-dev libsdl2-mixer-dev
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libcairo2-dev libfreetype-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libstb-dev clang libclang-rt-14-dev imagemagick
    xvfb xauth xdotool
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

run_program() {
    local program=$1
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_BUILD_TESTS=OFF -DKILN_BUILD_BENCH=OFF
    cmake --build "$top/build" -j "$jobs"
    mkdir -p "$top/build/data/$program"
    cd "$top/build/data/$program"
    exec "$top/build/$program/$program"
}

run_tests() {
    local build="$top/build-sanitize"
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKILN_SANITIZE=ON
    cmake --build "$build" -j "$jobs"
    cd "$build"
    # One display for every test that opens a window. It never resets: a reset, when its last
    # client leaves, drops a test connecting at that moment.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest -j "$jobs" --output-on-failure --timeout 600
}

usage() { echo "usage: tools/dev.sh run [hollowmere|posecraft] | test" >&2; exit 2; }

case "${1:-}" in
    run)
        program=${2:-hollowmere}
        case "$program" in hollowmere | posecraft) ;; *) usage ;; esac
        install_missing
        run_program "$program"
        ;;
    test) install_missing; run_tests ;;
    *) usage ;;
esac
