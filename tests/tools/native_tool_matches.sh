#!/usr/bin/env bash
# The native lumbek-pictures and the Windows one list the same libraries
# alike: the same lines and messages, byte for byte (both are given the
# same Unix paths, which Wine takes as they are), and the same exit codes.
#
#   tests/tools/native_list_matches.sh NATIVE_PROGRAM CROSS_BIN PICTURES_FOLDER   (needs WINEPREFIX)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
native="$1" bin="$2" pictures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
windows() { "$here/../wine/run.sh" "$bin/lumbek-pictures.exe" "$@"; }
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# One library built by the Windows program from the sample pictures.
windows build --quiet "$work/built.dll" "$pictures" >/dev/null 2>"$work/build.err" || fail "build: $(cat "$work/build.err")"
printf 'MZ, but no module' >"$work/text.dll"

# columns: library, expected exit code
while read -r library code; do
    for side in windows native; do
        status=0
        if [ $side = windows ]; then
            windows list "$library" >"$work/$side.out" 2>"$work/$side.err" || status=$?
        else
            "$native" list "$library" >"$work/$side.out" 2>"$work/$side.err" || status=$?
        fi
        [ "$status" -eq "$code" ] || fail "$side list $library: exit $status, not $code"
        tr -d '\r' <"$work/$side.err" >"$work/$side.message"
    done
    cmp -s "$work/windows.out" "$work/native.out" || fail "list $library: the lines differ"
    cmp -s "$work/windows.message" "$work/native.message" || fail "list $library: the messages differ: $(cat "$work/windows.message") / $(cat "$work/native.message")"
    echo "list $(basename "$library"): exit $code, $(wc -l <"$work/native.out") lines alike, message: $(cat "$work/native.message")"
done <<LIBRARIES
$work/built.dll 0
$bin/old_layout_library.dll 0
$bin/picture_library_template.dll 1
$work/text.dll 1
$work/missing.dll 1
LIBRARIES

# Wrong use: the usage, exit 2, on both.
for side in windows native; do
    status=0
    if [ $side = windows ]; then windows list 2>"$work/usage.err" || status=$?; else "$native" list 2>"$work/usage.err" || status=$?; fi
    [ "$status" -eq 2 ] && grep -q "^lumbek-pictures: usage: " "$work/usage.err" || fail "$side: wrong use gives exit $status"
done
[ "$failures" -eq 0 ]
