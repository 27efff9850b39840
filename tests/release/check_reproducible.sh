#!/usr/bin/env bash
# Compares two release builds made from the same sources in two clean build
# folders (scripts/package.sh FOLDER): lumbek.dll, the PDBs, the builder, the
# demo host and the release archive must be the same bytes. Prints each
# file's SHA-256.
#
#   tests/release/check_reproducible.sh BUILD_FOLDER OTHER_BUILD_FOLDER
set -euo pipefail
first="$(realpath "$1")"
second="$(realpath "$2")"
[ "$first" != "$second" ] || { echo "check_reproducible: give two different build folders" >&2; exit 2; }
archive="$(cd "$first/package" && ls lumbek-*-win64.zip)"
failures=0
for file in bin/lumbek.dll bin/lumbek.pdb bin/lumbek-pictures.exe bin/lumbek-pictures.pdb \
    bin/lumbek-demo.exe bin/lumbek-demo.pdb "package/$archive"; do
    if [ ! -f "$first/$file" ] || [ ! -f "$second/$file" ]; then
        echo "check_reproducible: $file is missing from one of the builds" >&2
        failures=$((failures + 1))
    elif cmp -s "$first/$file" "$second/$file"; then
        echo "$(sha256sum "$first/$file" | cut -d' ' -f1)  $file (both)"
    else
        echo "check_reproducible: $file differs: $(cmp -l "$first/$file" "$second/$file" | wc -l) bytes" >&2
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] || exit 1
echo "check_reproducible: $first and $second give the same bytes"
