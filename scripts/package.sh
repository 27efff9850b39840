#!/usr/bin/env bash
# Makes the release archive, lumbek-<version>-win64.zip, and its .sha256,
# from a build with the clang toolchain (a PDB beside every binary).
#
#   scripts/package.sh [BUILD_FOLDER]      (default: build-release)
#
# Installs what is missing, configures and builds what the archive carries,
# makes the sample picture library and the builder's list of commands by
# running the builder under Wine (the build's prefix, on a display), and
# packs the install tree. The archive lands in BUILD_FOLDER/package/.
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

# Installed into an empty folder named as the archive's top folder, and
# packed with the time of the last commit (or SOURCE_DATE_EPOCH).
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="lumbek-$version-win64"
rm -rf "$build/package" "$build/staging"
cmake --install "$build" --prefix "$build/staging/$name" >"$build/install.log" || {
    cat "$build/install.log" >&2
    exit 1
}
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
mkdir -p "$build/package"
/usr/bin/python3 "$root/cmake/pack_archive.py" "$build/staging/$name" "$build/package/$name.zip" "$epoch"
echo "$build/package/$name.zip"
cat "$build/package/$name.zip.sha256"
