#!/usr/bin/env bash
# prepare-prefix.sh given a folder that holds files and is no Wine prefix
# (say, the build folder) must fail and leave the folder as it was.
#
#   tests/wine/prepare_prefix_refusal_test.sh SCRATCH_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$1"
rm -rf "$scratch"
mkdir -p "$scratch/not-a-prefix/sources"
echo "keep me" >"$scratch/not-a-prefix/CMakeLists.txt"
echo "keep me too" >"$scratch/not-a-prefix/sources/main.cpp"
echo "a file, not a folder" >"$scratch/a-file"

for target in "$scratch/not-a-prefix" "$scratch/a-file"; do
    if "$here/prepare-prefix.sh" "$target" 2>"$scratch/stderr"; then
        echo "FAIL: prepare-prefix.sh accepted $target" >&2
        exit 1
    fi
    grep -q "not deleting it" "$scratch/stderr" || { echo "FAIL: no reason given for $target" >&2; exit 1; }
done
[ "$(cat "$scratch/not-a-prefix/CMakeLists.txt")" = "keep me" ] || { echo "FAIL: a file was changed" >&2; exit 1; }
[ "$(cat "$scratch/not-a-prefix/sources/main.cpp")" = "keep me too" ] || { echo "FAIL: a file was changed" >&2; exit 1; }
[ "$(cat "$scratch/a-file")" = "a file, not a folder" ] || { echo "FAIL: the file was changed" >&2; exit 1; }
[ ! -e "$scratch/not-a-prefix.log" ] || { echo "FAIL: a log was started beside the folder" >&2; exit 1; }
rm -rf "$scratch"
echo "refused both, deleted nothing"
