#!/usr/bin/env bash
# The native lumbek-pictures never leaves a lost, mixed or half-written
# file: two builds of one library at once, round after round, each end
# with a whole library that one of them wrote and messages that say which;
# a build or an extract stopped by SIGINT or SIGTERM, while it reads or
# while it writes, removes what it wrote, says so and exits 128 + the
# signal; and a disk that fills up part way (a small tmpfs, where the
# system lets this script mount one) leaves nothing behind either.
#
# With CROSS_BIN (and WINEPREFIX), the Windows program's builds race the
# same way under Wine, fewer rounds.
#
#   tests/tools/native_safe_writes.sh NATIVE_PROGRAM STILLS [CROSS_BIN]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
native="$1" stills="$2" cross="${3:-}"
work="$(mktemp -d)"
mounted=""
cleanup() {
    [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
partials() { compgen -G "$1.*.partial" || true; }

# Two sets of pictures of one library that differ in every character,
# and a set of large pictures (each a still with a long comment block)
# whose build and extract take long enough to be stopped part way.
mkdir -p "$work/first" "$work/second" "$work/large"
mapfile -t names < <(ls "$stills")
for name in "${names[@]:0:600}"; do cp "$stills/$name" "$work/first/"; done
for name in "${names[@]:600:900}"; do cp "$stills/$name" "$work/second/"; done
/usr/bin/python3 - "$stills/${names[0]}" "$work/large" <<'PY'
import os, sys
still, folder = sys.argv[1:]
data = open(still, "rb").read()
flags = data[10]
table = 3 * (2 << (flags & 7)) if flags & 0x80 else 0
head, rest = data[:13 + table], data[13 + table:]
# A comment extension of 4 MiB: sub-blocks of 255 bytes, then the end.
comment = b"\x21\xfe" + (b"\xff" + bytes(range(255))) * (4 * 1024 * 1024 // 256) + b"\x00"
for unit in range(0x4E00, 0x4E00 + 48):
    with open(os.path.join(folder, "U+%04X.gif" % unit), "wb") as f:
        f.write(head + comment + rest)
PY
"$native" build --quiet "$work/first.dll" "$work/first" >/dev/null
"$native" build --quiet "$work/second.dll" "$work/second" >/dev/null
"$native" build --quiet "$work/large.dll" "$work/large" >/dev/null || fail "the large pictures do not build"
cmp -s "$work/first.dll" "$work/second.dll" && fail "the two builds' libraries are the same"

# Two builds of one library at once: every round ends with one of the two
# libraries whole, each build says "wrote" or that the other replaced the
# library meanwhile (then the library is the other's), and no partial
# file is left.
lib="$work/raced.dll"
cp "$work/first.dll" "$lib"
tool() {
    if [ "$program" = windows ]; then "$here/../wine/run.sh" "$cross/lumbek-pictures.exe" "$@"; else "$native" "$@"; fi
}
race() {
local program="$1" rounds="$2"
for round in $(seq 1 "$rounds"); do
    tool build --quiet "$lib" "$work/first" >"$work/a.raw" 2>"$work/a.rawerr" &
    a=$!
    tool build --quiet "$lib" "$work/second" >"$work/b.raw" 2>"$work/b.rawerr" &
    b=$!
    sa=0 sb=0
    wait "$a" || sa=$?
    wait "$b" || sb=$?
    for side in a b; do
        tr -d '\r' <"$work/$side.raw" >"$work/$side.out"
        tr -d '\r' <"$work/$side.rawerr" >"$work/$side.err"
    done
    if cmp -s "$lib" "$work/first.dll"; then winner=a; elif cmp -s "$lib" "$work/second.dll"; then winner=b; else
        fail "$program round $round: the library is neither build's ($(stat -c %s "$lib") bytes)"
        continue
    fi
    for side in a b; do
        status=$([ $side = a ] && echo $sa || echo $sb)
        if [ "$status" -eq 0 ]; then
            grep -q "^wrote $lib: " "$work/$side.out" || fail "$program round $round: $side exit 0 without wrote"
        elif [ "$status" -eq 1 ]; then
            grep -q "was written or replaced by something else (another build?) while this build ran" "$work/$side.err" ||
                fail "$program round $round: $side refused: $(cat "$work/$side.err")"
            [ "$winner" != $side ] || fail "$program round $round: $side says it did not write, yet the library is its"
        else
            fail "$program round $round: $side exit $status: $(cat "$work/$side.err")"
        fi
    done
    [ "$sa" -eq 0 ] || [ "$sb" -eq 0 ] || fail "$program round $round: neither build wrote"
    [ -z "$(partials "$lib")" ] || fail "$program round $round: left $(partials "$lib")"
done
echo "two builds at once ($program): $rounds rounds, each whole and told true"
}
race native 20
[ -z "$cross" ] || race windows 6

# stopped SIGNAL WHEN COMMAND...: runs the command in the background,
# waits for WHEN (a test) to hold, sends the signal; sets $status, and
# $caught=1 when the signal came before the command ended.
stopped() {
    local signal="$1" when="$2"
    shift 2
    # As from a terminal: a shell's background job would ignore SIGINT.
    env --default-signal=INT,TERM "$native" "$@" >"$work/stopped.out" 2>"$work/stopped.err" &
    local pid=$!
    while ! eval "$when" && kill -0 "$pid" 2>/dev/null; do :; done
    caught=0
    kill -s "$signal" "$pid" 2>/dev/null && caught=1
    status=0
    wait "$pid" || status=$?
}

# A build stopped while it reads and while it writes: the old library as
# it was, no partial file; or, when the build was quicker than the
# signal, the new library whole.
declare -A code=([INT]=130 [TERM]=143)
caughtWrites=0
for signal in INT TERM; do
    for when in reading writing; do
        for round in 1 2 3; do
            cp "$work/first.dll" "$lib"
            if [ $when = reading ]; then test='grep -qs "reading pictures" "$work/stopped.err"'; else
                test='[ -n "$(partials "$lib")" ]'
            fi
            stopped "$signal" "$test" build --progress "$lib" "$work/large"
            [ -z "$(partials "$lib")" ] || fail "build stopped by $signal $when: left $(partials "$lib")"
            if [ "$status" -eq "${code[$signal]}" ]; then
                cmp -s "$lib" "$work/first.dll" || fail "build stopped by $signal $when: the library changed"
                grep -q "interrupted (signal [0-9]*): stopped, and what this run had written is removed" \
                    "$work/stopped.err" || fail "build stopped by $signal $when: $(tail -n 1 "$work/stopped.err")"
                [ $when = reading ] || caughtWrites=$((caughtWrites + 1))
            elif [ "$status" -eq 0 ] && [ "$caught" -eq 0 ]; then
                cmp -s "$lib" "$work/large.dll" || fail "build ended before $signal: the library is not whole"
            else
                fail "build stopped by $signal $when: exit $status: $(tail -n 1 "$work/stopped.err")"
            fi
        done
    done
done
[ "$caughtWrites" -gt 0 ] || fail "no build was stopped while it wrote (each ended before the signal)"
echo "builds stopped by a signal: nothing left ($caughtWrites stopped while writing)"

# An extract stopped part way, into a new folder (written as a partial
# one) and into an existing empty one: neither keeps a file.
caughtExtracts=0
for signal in INT TERM; do
    for into in new existing; do
        out="$work/extracted"
        rm -rf "$out"
        [ $into = new ] || mkdir "$out"
        stopped "$signal" '[ -n "$(compgen -G "$out*/U+4E0*.gif")" ]' extract "$work/large.dll" "$out"
        if [ "$status" -eq "${code[$signal]}" ]; then
            caughtExtracts=$((caughtExtracts + 1))
            if [ $into = new ]; then
                [ ! -e "$out" ] || fail "extract into a new folder stopped by $signal left it"
            else
                [ -z "$(ls -A "$out")" ] || fail "extract stopped by $signal left $(ls -A "$out" | head -n 3)"
            fi
            [ -z "$(compgen -G "$out.*.partial")" ] || fail "extract stopped by $signal left its partial folder"
        elif [ "$status" -ne 0 ] || [ "$caught" -ne 0 ]; then
            fail "extract stopped by $signal: exit $status: $(tail -n 1 "$work/stopped.err")"
        fi
    done
done
[ "$caughtExtracts" -gt 0 ] || fail "no extract was stopped (each ended before the signal)"
echo "extracts stopped by a signal: nothing left ($caughtExtracts of 4 stopped)"

# Output that cannot be written is a failure of the tool, with the
# system's reason: list and check onto a full device, natively and (with
# CROSS_BIN) under Wine.
for program in native windows; do
    [ $program = native ] || [ -n "$cross" ] || continue
    for command in list check; do
        status=0
        tool $command "$work/first.dll" >/dev/full 2>"$work/full.raw" || status=$?
        tr -d '\r' <"$work/full.raw" >"$work/full.err"
        [ "$status" -eq 3 ] || fail "$program $command onto /dev/full: exit $status"
        grep -q "^lumbek-pictures: cannot write to standard output: ." "$work/full.err" ||
            fail "$program $command onto /dev/full: $(cat "$work/full.err")"
    done
done
echo "output onto a full device: exit 3 with the reason"

# A disk that fills up part way: a tmpfs of 8 MiB, where one may be mounted.
small="$work/small"
mkdir "$small"
if mount -t tmpfs -o size=8m tmpfs "$small" 2>/dev/null; then
    mounted="$small"
    status=0
    "$native" build --quiet "$small/full.dll" "$work/large" >/dev/null 2>"$work/full.err" || status=$?
    [ "$status" -eq 1 ] || fail "build onto a full disk: exit $status"
    grep -q "No space left on device" "$work/full.err" || fail "build onto a full disk: $(cat "$work/full.err")"
    status=0
    "$native" extract --quiet "$work/large.dll" "$small/out" >/dev/null 2>"$work/full.err" || status=$?
    [ "$status" -eq 1 ] || fail "extract onto a full disk: exit $status"
    grep -q "No space left on device" "$work/full.err" || fail "extract onto a full disk: $(cat "$work/full.err")"
    [ -z "$(ls -A "$small")" ] || fail "a full disk keeps $(ls -A "$small")"
    echo "a full disk: refused with the system's reason, nothing left"
else
    echo "a full disk: not tried (this system lets no tmpfs be mounted here)"
fi
[ "$failures" -eq 0 ]
