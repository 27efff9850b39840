#!/usr/bin/env bash
# The native lumbek-pictures and the Windows one build, extract and refuse
# alike: from the same pictures and stroke files (a flat folder, block
# folders, block folders of animations and stroke files, a folder and
# single files) both write the same library byte for byte; each lists and
# checks the other's library with the same lines; each extracts the
# other's, flat and by block, into the same files; and a table of refusals
# gives the same messages (the system's own words aside) and exit codes on
# both. Both are given the same Unix paths, which Wine takes as they are;
# the native program's notes that it decoded nothing are left out of the
# comparison.
#
#   tests/tools/native_builds_alike.sh NATIVE_PROGRAM CROSS_BIN STILLS ANIMATIONS STROKES   (needs WINEPREFIX)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
native="$1" bin="$2" stills="$3" animations="$4" strokes="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# run SIDE ARGUMENT...: runs one program; its exit code, stdout and
# stderr (without CRs and notes) in $work/SIDE.status, .out and .err.
run() {
    local side="$1" status=0
    shift
    if [ "$side" = windows ]; then
        "$here/../wine/run.sh" "$bin/lumbek-pictures.exe" "$@" >"$work/$side.out" 2>"$work/$side.raw" || status=$?
    else
        "$native" "$@" >"$work/$side.out" 2>"$work/$side.raw" || status=$?
    fi
    echo "$status" >"$work/$side.status"
    tr -d '\r' <"$work/$side.raw" | grep -v "^lumbek-pictures: note: not decoded: " >"$work/$side.err" || true
}

# alike WHAT: both runs ended alike, stdout and stderr byte for byte.
alike() {
    # What each side said, whole: a run that the platform cut short names
    # the platform's words, not only an exit code.
    cmp -s "$work/windows.status" "$work/native.status" ||
        fail "$1: exit $(cat "$work/windows.status") on Windows ($(head -c 400 "$work/windows.raw"))," \
            "$(cat "$work/native.status") natively ($(head -c 400 "$work/native.raw"))"
    cmp -s "$work/windows.out" "$work/native.out" || fail "$1: the lines differ"
    cmp -s "$work/windows.err" "$work/native.err" ||
        fail "$1: the messages differ: $(cat "$work/windows.err") / $(cat "$work/native.err")"
}

# The inputs: the still pictures as one flat folder; the animations in
# block folders (U+4Exx for U+4E00 to U+4EFF), as extract --by-block lays
# them out, alone and with every stroke file of the data beside them; a
# folder of some stills beside two single still files.
/usr/bin/python3 - "$stills" "$animations" "$strokes" "$work" <<'PY'
import os, shutil, sys
stills, animations, strokes, work = sys.argv[1:]
for tree, folders in (("tree", [animations]), ("tree-strokes", [animations, strokes])):
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            block = os.path.join(work, tree, name[:4] + "xx")
            os.makedirs(block, exist_ok=True)
            shutil.copyfile(os.path.join(folder, name), os.path.join(block, name))
names = sorted(os.listdir(stills))
os.makedirs(os.path.join(work, "some"))
for name in names[:300]:
    shutil.copyfile(os.path.join(stills, name), os.path.join(work, "some", name))
PY
singles=("$stills/$(ls "$stills" | tail -n 2 | head -n 1)" "$stills/$(ls "$stills" | tail -n 1)")

# The libraries' sizes, by row.
declare -A bytes
# columns: name, build's options (-: none), the library's inputs
while read -r name options inputs; do
    [ "$options" = - ] && options=
    # One path for both, so that the lines name the same library.
    library="$work/library.dll"
    # shellcheck disable=SC2086 # the options and inputs are words
    for side in windows native; do
        rm -f "$library"
        run $side build $options "$library" $inputs
        if [ -f "$library" ]; then mv "$library" "$work/$side.dll"; fi
    done
    alike "build from $name"
    [ "$(cat "$work/native.status")" -eq 0 ] ||
        fail "build from $name: exit $(cat "$work/native.status"): $(cat "$work/native.err")"
    cmp "$work/windows.dll" "$work/native.dll" || fail "build from $name: the libraries differ"
    built="$(cat "$work/native.out")"
    if [ "$options" = --check ] && ! grep -q "^lumbek-pictures: note: not decoded: " "$work/native.raw"; then
        fail "build --check from $name: no note that it decoded nothing"
    fi

    # Each reads the other's library.
    for command in list check; do
        run windows $command "$work/native.dll"
        run native $command "$work/windows.dll"
        alike "$command of the other's library built from $name"
    done
    # Each extracts the other's, into folders of the same name.
    for layout in "" --by-block; do
        for side in windows native; do
            other=$([ $side = windows ] && echo native || echo windows)
            rm -rf "$work/extracted" "$work/extracted-$side"
            run $side extract $layout "$work/$other.dll" "$work/extracted"
            if [ -d "$work/extracted" ]; then mv "$work/extracted" "$work/extracted-$side"; fi
        done
        alike "extract $layout of the other's library built from $name"
        diff -r "$work/extracted-windows" "$work/extracted-native" >/dev/null ||
            fail "extract $layout of the library built from $name: the files differ"
    done
    # Named after their characters, as the picture folder wants them, and
    # built again from those names into the same bytes.
    rm -rf "$work/by-char"
    run native extract --names=char "$work/windows.dll" "$work/by-char"
    run windows build "$work/by-char.dll" "$work/by-char"
    cmp -s "$work/by-char.dll" "$work/native.dll" ||
        fail "extract --names=char of the library built from $name: built again, another library"
    [ -z "$(compgen -G "$work/by-char/U+4E*")" ] || fail "extract --names=char wrote U+XXXX names of characters"
    rm -f "$work/by-char.dll"
    echo "build from $name: $built; the same bytes, read and extracted alike"
    bytes[$name]=$(stat -c %s "$work/native.dll")
done <<INPUTS
stills - $stills
block-folders - $work/tree
animations-and-strokes --check $work/tree-strokes
a-folder-and-files --check $work/some ${singles[*]}
INPUTS

# The strokes of every character of the data take at most a third of its
# JSON in the library: the library with them against the same animations
# without.
json=$(cat "$strokes"/*.json | wc -c)
added=$((bytes[animations-and-strokes] - bytes[block-folders]))
[ $((added * 3)) -le "$json" ] || fail "the strokes take $added bytes of the library, more than a third of $json"
echo "the strokes of $(ls "$strokes" | wc -l) characters: $added bytes of the library, against $json of JSON"

# What the refusals are given.
mkdir -p "$work/nested/a" "$work/nested/b" "$work/named" "$work/beyond" "$work/beyond-hex" "$work/notgif" \
    "$work/empty" "$work/twice" "$work/several" "$work/many" "$work/stroke-named" "$work/stroke-beyond" \
    "$work/stroke-twice" "$work/stroke-bad" "$work/stroke-empty" "$work/stroke-large" "$work/stroke-several"
cp "$stills/U+4E00.gif" "$work/nested/a/U+4E00.gif"
cp "$stills/U+4E00.gif" "$work/nested/b/U+4E01.gif"
cp "$stills/U+4E00.gif" "$work/named/ab.gif"
cp "$stills/U+4E00.gif" "$work/beyond/"$'\xf0\xa0\x80\x80'".gif"
cp "$stills/U+4E00.gif" "$work/beyond-hex/U+20000.gif"
printf 'not a picture' >"$work/notgif/U+0041.gif"
# Halves of a surrogate pair named as characters, high and low.
mkdir -p "$work/surrogate-high" "$work/surrogate-low"
cp "$stills/U+4E00.gif" "$work/surrogate-high/U+D840.gif"
cp "$stills/U+4E00.gif" "$work/surrogate-low/u+dc00.json"
: >"$work/empty/U+0042.gif"
cp "$stills/U+4E00.gif" "$work/twice/A.gif"
cp "$stills/U+4E00.gif" "$work/twice/U+0041.gif"
cp "$stills/U+4E00.gif" "$work/several/zz.gif"
cp "$stills/U+4E00.gif" "$work/several/"$'\xf0\xa0\x80\x80'".gif"
printf 'not a picture' >"$work/several/U+0041.gif"
head -c 40 "$stills/U+4E00.gif" >"$work/several/U+0042.gif"
# Stroke files: named after no character, beyond U+FFFF, two for one
# character, refused by the reader (not stroke data, a median short), empty,
# a byte past the reader's bound; and several at once beside pictures.
cp "$strokes/U+6C38.json" "$work/stroke-named/package.json"
cp "$strokes/U+6C38.json" "$work/stroke-beyond/"$'\xf0\xa0\x80\x80'".json"
cp "$strokes/U+6C38.json" "$work/stroke-twice/U+6C38.json"
cp "$strokes/U+6C38.json" "$work/stroke-twice/"$'\xe6\xb0\xb8'".json"
printf 'not stroke data' >"$work/stroke-bad/U+0041.json"
printf '{"strokes": ["M 10 20 L 30 40 Z"], "medians": []}' >"$work/stroke-bad/U+0042.json"
: >"$work/stroke-empty/U+0041.json"
head -c $((1024 * 1024 + 1)) /dev/zero >"$work/stroke-large/U+0041.json"
cp "$strokes/U+6C38.json" "$work/stroke-several/zz.json"
printf 'not stroke data' >"$work/stroke-several/U+0041.json"
head -c 40 "$strokes/U+6C38.json" >"$work/stroke-several/U+0042.json"
cp "$stills/U+4E00.gif" "$work/stroke-several/U+0043.gif"
head -c 40 "$stills/U+4E00.gif" >"$work/stroke-several/U+0044.gif"
# One picture more than resource ids allow: U+0001.gif to U+FF9D.gif.
/usr/bin/python3 - "$stills/U+4E00.gif" "$work/many" <<'PY'
import os, sys
picture, folder = sys.argv[1:]
data = open(picture, "rb").read()
for unit in range(1, 65436 + 2):
    with open(os.path.join(folder, "U+%04X.gif" % unit), "wb") as f:
        f.write(data)
PY
# Two frames of 1 x 1 on a 4 x 4 screen, the second's data a pixel too
# long: the checks before a decode pass it, and both programs' build and
# check find that it will not play to its end. The library of it is a
# library of the whole picture with its second frame damaged in place.
mkdir -p "$work/unplayable" "$work/playable"
/usr/bin/python3 - "$work/unplayable/U+0042.gif" "$work/playable/U+0042.gif" <<'PY'
import sys
frame = b"\x2c" + bytes([0, 0, 0, 0, 1, 0, 1, 0, 0])
screen = b"GIF89a" + bytes([4, 0, 4, 0, 0x80, 0, 0]) + b"\x00\x00\x00\xff\xff\xff"
whole, damaged = b"\x02\x02\x44\x01\x00", b"\x02\x02\x04\x0a\x00"
open(sys.argv[1], "wb").write(screen + frame + whole + frame + damaged + b"\x3b")
open(sys.argv[2], "wb").write(screen + frame + whole + frame + whole + b"\x3b")
PY
"$native" build --quiet "$work/unplayable.dll" "$work/playable" >/dev/null
/usr/bin/python3 - "$work/unplayable.dll" <<'PY'
import sys
frame = b"\x2c" + bytes([0, 0, 0, 0, 1, 0, 1, 0, 0])
whole, damaged = b"\x02\x02\x44\x01\x00", b"\x02\x02\x04\x0a\x00"
data = open(sys.argv[1], "rb").read()
second = data.index(frame + whole, data.index(frame + whole) + 1)
assert data.count(frame + whole) == 2
open(sys.argv[1], "wb").write(data[:second] + frame + damaged + data[second + len(frame + whole):])
PY
# A file where a block folder of the extract goes: what was written before
# it goes again.
mkdir -p "$work/in-the-way"
printf 'in the way' >"$work/in-the-way/U+4Fxx"
# Destinations that are no library: a picture, an input, a FIFO, a
# device; each refused before anything is read or written, and left as
# it was.
mkdir -p "$work/destinations"
cp "$stills/U+4E00.gif" "$stills/U+4E01.gif" "$work/destinations/"
mkfifo "$work/destinations/fifo.dll"
# Links in extract's way: a block folder that leads to another folder,
# and a picture's name that leads to a file elsewhere.
mkdir -p "$work/elsewhere" "$work/linked-folder" "$work/linked-file"
ln -s "$work/elsewhere" "$work/linked-folder/U+4Fxx"
ln -s "$work/elsewhere/U+4E00.gif" "$work/linked-file/U+4E00.gif"
mkdir -p "$work/occupied"
cp "$stills/U+4E00.gif" "$stills/U+4E01.gif" "$work/occupied/"
# A folder that cannot be written: root writes read-only folders, not /proc.
if [ "$(id -u)" -eq 0 ]; then
    unwritable=/proc
else
    unwritable="$work/read-only"
    mkdir "$unwritable" && chmod a-w "$unwritable"
fi
out="$work/refused.dll"

# columns: exit code, the first words of stderr compared (all: every
# byte), the command line
while read -r code words arguments; do
    # shellcheck disable=SC2086 # the arguments are words
    for side in windows native; do
        run $side $arguments
        [ ! -e "$out" ] && ! compgen -G "$out*.partial" >/dev/null || fail "$side $arguments: wrote $out"
        rm -f "$out"
        [ "$words" = all ] || cut -d ' ' -f "1-$words" <"$work/$side.err" | head -n 1 >"$work/$side.words"
        [ "$words" = all ] || mv "$work/$side.words" "$work/$side.err"
    done
    alike "$arguments"
    [ "$(cat "$work/native.status")" -eq "$code" ] || fail "$arguments: exit $(cat "$work/native.status"), not $code"
    echo "exit $code alike: $(cat "$work/native.err" "$work/native.out" | head -n 1 | cut -c 1-100)"
done <<REFUSALS
2 all build $stills $out
1 all build $out.second $out
1 all build $out $work/nested
1 all build $out $work/named
1 all build $out $work/beyond
1 all build $out $work/beyond-hex
1 all build $out $work/surrogate-high
1 all build $out $work/surrogate-low
1 all build $out $work/notgif
1 all build $out $work/empty
1 all build $out $work/twice
1 all build --keep-going $out $work/several
1 all build --check --keep-going $out $work/several $work/twice
1 all build $out $work/stroke-named
1 all build $out $work/stroke-beyond
1 all build $out $work/stroke-twice
1 all build $out $work/stroke-bad
1 all build --keep-going $out $work/stroke-bad
1 all build $out $work/stroke-empty
1 all build $out $work/stroke-large
1 all build --keep-going $out $work/stroke-several
1 all build $out $work/many
1 all build $out $work/missing
1 4 build $unwritable/lumbek-refused.dll $work/twice/A.gif
1 4 extract $work/windows.dll $unwritable/lumbek-refused
1 all extract $work/windows.dll $work/occupied
1 all build $work/destinations/U+4E00.gif $work/destinations/U+4E01.gif
1 all build $work/destinations/U+4E00.gif $work/destinations
1 all build $work/destinations/fifo.dll $work/destinations
1 all build /dev/null $work/destinations
1 all list $work/destinations/fifo.dll
1 all check /dev/zero
1 all extract $work/destinations/fifo.dll $work/extract-of-fifo
1 all extract --by-block $work/windows.dll $work/linked-folder
1 all extract $work/windows.dll $work/linked-file
1 all extract --by-block $work/windows.dll $work/in-the-way
1 all extract $work/windows.dll $work/windows.dll
1 all list $work/notgif/U+0041.gif
1 all check $work/missing.dll
1 all check $work/unplayable.dll
1 all build $out $work/unplayable
1 all build --check $out $work/unplayable
2 all build --quiet --progress $out $work/twice
2 all build $out
2 all extract --by-block $work/windows.dll
2 all list --by-block $work/windows.dll
2 all frobnicate
REFUSALS
[ "$(ls -A "$work/in-the-way")" = U+4Fxx ] || fail "extract into a folder in the way: left $(ls -A "$work/in-the-way")"
[ "$(ls -A "$work/elsewhere")" = "" ] || fail "extract wrote through a link: $(ls -A "$work/elsewhere" | head -n 3)"
[ "$(ls -A "$work/linked-folder")" = U+4Fxx ] || fail "extract past a linked folder left $(ls -A "$work/linked-folder")"
[ "$(ls -A "$work/linked-file")" = U+4E00.gif ] || fail "extract past a linked file left $(ls -A "$work/linked-file")"
[ ! -e "$work/extract-of-fifo" ] || fail "extract of a FIFO made its folder"
[ -p "$work/destinations/fifo.dll" ] || fail "a build replaced a FIFO"
cmp -s "$stills/U+4E00.gif" "$work/destinations/U+4E00.gif" || fail "a build wrote over a picture named as the library"
[ "$(ls -A "$work/destinations")" = "$(printf 'U+4E00.gif\nU+4E01.gif\nfifo.dll')" ] ||
    fail "refused builds left $(ls -A "$work/destinations")"
[ "$failures" -eq 0 ]
