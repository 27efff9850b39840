#!/usr/bin/env bash
# Builds everything and runs the tests under Wine.
#
#   scripts/test.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"
status=0
"$root/scripts/with-display.sh" bash -c '
    cd "$1"
    # One program at a time: dialog tests need the focus and the desktop.
    ctest --output-on-failure --timeout 1200
' _ "$build" || status=$?
# Stop the wineserver and desktop of the build's prefix.
WINEPREFIX="$build/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
exit $status
