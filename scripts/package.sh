#!/usr/bin/env bash
# Makes the release archive, lumbek-<version>-win64.zip, and its .sha256,
# from a build with the clang toolchain (a PDB beside every binary).
#
#   scripts/package.sh [BUILD_FOLDER]      (default: build-release)
#
# Installs what is missing, configures and builds what the archive carries,
# makes the sample picture library and the builder's list of commands by
# running the builder under Wine (the build's prefix, on a display), and
# packs the install tree with CPack. The archive lands in BUILD_FOLDER/package/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-release}")"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/clang-mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
make_release_files() {
    # The prefix's wineserver and desktop, stopped on every way out while
    # the display is still up.
    trap '"$root/tests/wine/stop-prefix.sh" "$build/wineprefix"' EXIT
    "$root/tests/wine/prepare-prefix.sh" "$build/wineprefix"
    cmake --build "$build" -j "$(nproc)" --target release_files
}
export -f make_release_files
export root build
"$root/scripts/with-display.sh" bash -c make_release_files

rm -rf "$build/package"
(cd "$build" && cpack --config CPackConfig.cmake >"$build/cpack.log") || {
    cat "$build/cpack.log" >&2
    exit 1
}
archive="$(ls "$build"/package/lumbek-*-win64.zip)"
echo "$archive"
cat "$archive.sha256"
