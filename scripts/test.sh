#!/usr/bin/env bash
# Builds everything and runs the tests under Wine.
#
#   scripts/test.sh [BUILD_FOLDER [gcc|clang]]      (defaults: build, gcc)
#
# gcc: Debian's mingw-w64 GCC; clang: Debian's clang and lld on the same
# runtime, with PDBs (the toolchain of the release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
case "${2:-gcc}" in
    gcc) toolchain="$root/cmake/mingw-w64-x86_64.cmake" ;;
    clang) toolchain="$root/cmake/clang-mingw-w64-x86_64.cmake" ;;
    *) echo "usage: scripts/test.sh [BUILD_FOLDER [gcc|clang]]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build "$build" -j "$(nproc)"
# ctest stops the prefix after its last test; stopping it here again covers
# a run cut short, while the display the prefix draws on is still up.
"$root/scripts/with-display.sh" bash -c '
    root="$1" build="$2"
    trap '\''"$root/tests/wine/stop-prefix.sh" "$build/wineprefix"'\'' EXIT
    cd "$build"
    # One program at a time: dialog tests need the focus and the desktop.
    ctest --output-on-failure --timeout 1200
' _ "$root" "$build"
