#!/usr/bin/env bash
# The native lumbek-pictures and the Windows one list and check the same
# libraries alike: the same lines and messages, byte for byte (both are
# given the same Unix paths, which Wine takes as they are), and the same
# exit codes; the native check adds only its note that it decoded nothing.
#
#   tests/tools/native_tool_matches.sh NATIVE_PROGRAM CROSS_BIN PICTURES_FOLDER STROKE_FOLDER   (needs WINEPREFIX)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
native="$1" bin="$2" pictures="$3" strokes="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
windows() { "$here/../wine/run.sh" "$bin/lumbek-pictures.exe" "$@"; }
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# One library built by the Windows program from the sample pictures.
windows build --quiet "$work/built.dll" "$pictures" >/dev/null 2>"$work/build.err" || fail "build: $(cat "$work/build.err")"
printf 'MZ, but no module' >"$work/text.dll"
# The same library damaged as a library maker's tools might leave it
# (Debian's pefile): position 0's entry declares a gigabyte, past the file;
# position 1's picture is zeros after its header; position 2's is empty.
/usr/bin/python3 - "$work/built.dll" "$work/damaged.dll" <<'PY'
import sys
import pefile
pe = pefile.PE(sys.argv[1])
gif = next(t for t in pe.DIRECTORY_ENTRY_RESOURCE.entries if t.name is not None and str(t.name) == "GIF")
entries = [name.directory.entries[0].data.struct for name in gif.directory.entries]
entries[0].Size = 0x40000000
at = pe.get_offset_from_rva(entries[1].OffsetToData)
pe.set_bytes_at_offset(at + 13, bytes(entries[1].Size - 13))
entries[2].Size = 0
pe.write(sys.argv[2])
PY
# A library with strokes: the first 2,000 stroke files of the data (Debian's
# pefile reads at most 4,096 entries a directory) and the pictures of some
# of their characters; then damaged as above, in its strokes: position 0's
# entry past the file, position 1's strokes zeros after two bytes, position
# 2's empty.
mkdir -p "$work/strokes"
ls "$strokes" | sed -n 1,2000p | while read -r name; do cp "$strokes/$name" "$work/strokes/"; done
windows build --quiet "$work/strokes.dll" "$work/strokes" "$pictures" >/dev/null 2>"$work/build.err" ||
    fail "build with strokes: $(cat "$work/build.err")"
/usr/bin/python3 - "$work/strokes.dll" "$work/strokes-damaged.dll" <<'PY'
import sys
import pefile
pe = pefile.PE(sys.argv[1])
kind = next(t for t in pe.DIRECTORY_ENTRY_RESOURCE.entries if t.name is not None and str(t.name) == "STROKES")
entries = [name.directory.entries[0].data.struct for name in kind.directory.entries]
entries[0].Size = 0x40000000
at = pe.get_offset_from_rva(entries[1].OffsetToData)
pe.set_bytes_at_offset(at + 2, bytes(entries[1].Size - 2))
entries[2].Size = 0
pe.write(sys.argv[2])
PY

# columns: command, library, expected exit code
while read -r command library code; do
    for side in windows native; do
        status=0
        if [ $side = windows ]; then
            windows "$command" "$library" >"$work/$side.out" 2>"$work/$side.err" || status=$?
        else
            "$native" "$command" "$library" >"$work/$side.out" 2>"$work/$side.err" || status=$?
        fi
        [ "$status" -eq "$code" ] || fail "$side $command $library: exit $status, not $code"
        tr -d '\r' <"$work/$side.err" | grep -v "^lumbek-pictures: note: not decoded: " >"$work/$side.message" || true
    done
    cmp -s "$work/windows.out" "$work/native.out" || fail "$command $library: the lines differ"
    cmp -s "$work/windows.message" "$work/native.message" ||
        fail "$command $library: the messages differ: $(cat "$work/windows.message") / $(cat "$work/native.message")"
    if [ "$command" = check ] && grep -q "^checked " "$work/native.out" && ! grep -q "^lumbek-pictures: note: not decoded: " "$work/native.err"; then
        fail "native check $library: no note that it decoded nothing"
    fi
    echo "$command $(basename "$library"): exit $code, $(wc -l <"$work/native.out") lines alike, messages: $(cat "$work/native.message")"
done <<LIBRARIES
list $work/built.dll 0
list $work/damaged.dll 0
list $bin/old_layout_library.dll 0
list $bin/picture_library_template.dll 1
list $work/text.dll 1
list $work/missing.dll 1
list $work/strokes.dll 0
list $work/strokes-damaged.dll 0
check $work/built.dll 0
check $work/strokes.dll 0
check $work/strokes-damaged.dll 1
check $work/damaged.dll 1
check $bin/old_layout_library.dll 0
check $bin/picture_library_template.dll 1
check $work/text.dll 1
LIBRARIES

# Wrong use: the usage, exit 2, on both.
for side in windows native; do
    status=0
    if [ $side = windows ]; then windows check 2>"$work/usage.err" || status=$?; else "$native" check 2>"$work/usage.err" || status=$?; fi
    [ "$status" -eq 2 ] && grep -q "^lumbek-pictures: usage: " "$work/usage.err" || fail "$side: wrong use gives exit $status"
done
[ "$failures" -eq 0 ]
