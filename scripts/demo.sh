#!/usr/bin/env bash
# The demo: builds everything, makes the sample picture library (the strokes
# of all 9,574 characters of the stroke data, and stroke-order animations of
# the 3,755 of GB 2312's first level) and starts the demo host under Wine
# with the lookup dialog open for CHARACTER.
#
#   scripts/demo.sh [CHARACTER [SECOND]]      (defaults: 永 and 字)
#
# With a DISPLAY it is interactive: type characters into the dialog and press
# Enter; Escape closes it; closing the host's window ends the demo. Without a
# DISPLAY it runs on a private Xvfb: the host opens the dialog, looks up
# SECOND, closes it, and screenshots are saved under BUILD/demo/: the first
# picture mid-animation, the second complete. The build folder is
# $LUMBEK_BUILD, else build/. With LUMBEK_DPI=N (120, 144, 192, ...) the host
# runs in a prefix of that DPI of its own, and the screenshots are named
# screenshot-1-Ndpi.png and so on. With LUMBEK_DEMO_KEYS=LIST the host
# presses the pane's keys before the first screenshot (next, previous,
# pause, radical, grid, comma-separated: see the host's --keys), and the
# screenshots are named screenshot-1-keys.png and so on.
#
# Demos may run at once: a second one leaves a running one alone. The build
# waits for the other's build step; files of the base folder are replaced by
# renaming a new copy over them, and only when their bytes changed, so a
# running host keeps the files it has open; each run writes its logs into a
# folder of its own, BUILD/demo/runs/RUN/ (host.log, wine.log); the Wine
# prefix stops only when the last demo using it ends. The stroke data is
# fetched once per build folder and kept, checked against its pinned hash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${LUMBEK_BUILD:-$root/build}")"
first="${1:-永}"
second="${2:-字}"
dpi="${LUMBEK_DPI:-96}"
case "$dpi" in
    ''|*[!0-9]*) echo "LUMBEK_DPI must be a number of dots per inch, such as 192" >&2; exit 2 ;;
esac
started=$SECONDS

"$root/scripts/install-deps.sh"
# One build at a time in a build folder: a second demo waits here for the
# first one's build.
mkdir -p "$build"
{
    flock 9
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" -j "$(nproc)"
} 9>"$build/.demo-build.lock"

# Puts SOURCE at TARGET when their bytes differ, by renaming a copy over it:
# a host that runs from TARGET keeps the file it has open.
install_file() {
    local source="$1" target="$2"
    cmp -s "$source" "$target" && return 0
    cp "$source" "$target.new.$$"
    mv -f "$target.new.$$" "$target"
}

# The demo's base folder: the host, its character data, and plugin\ with the
# plug-in, the picture library and the picture folder's fallback picture.
demo="$build/demo"
mkdir -p "$demo/plugin/compose"
install_file "$build/bin/lumbek-demo.exe" "$demo/lumbek-demo.exe"
install_file "$build/bin/chardata.txt" "$demo/chardata.txt"
install_file "$build/bin/lumbek.dll" "$demo/plugin/lumbek.dll"
install_file "$build/sample_library/blank.gif" "$demo/plugin/compose/blank.gif"
# This run's logs.
logs="$demo/runs/$(date -u +%Y%m%d-%H%M%S)-$$"
mkdir -p "$logs"

# Wine reads the command line's characters in the locale's encoding.
export LC_ALL=C.UTF-8
export WINEPREFIX="$build/wineprefix"
shot_suffix=""
if [ "$dpi" != 96 ]; then
    WINEPREFIX="$build/wineprefix-demo-dpi$dpi"
    shot_suffix="-${dpi}dpi"
fi
keys="${LUMBEK_DEMO_KEYS:-}"
[ -n "$keys" ] && shot_suffix="$shot_suffix-keys"
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }

# The host runs in the background, so that Ctrl-C (which background
# programs do not receive) reaches this shell's trap and the host is stopped
# from here, whatever Wine does with the signal. $host is its process.
stop_host() {
    if [ -n "$host" ] && kill -0 "$host" 2>/dev/null; then
        kill "$host" 2>/dev/null || true
        wait "$host" 2>/dev/null || true
    fi
    host=""
}

# Waits up to $2 tenths of a second for the host to exit; kills it when it
# has not.
wait_for_host() {
    local limit="$2" waited=0
    while kill -0 "$host" 2>/dev/null; do
        if [ $waited -ge "$limit" ]; then
            echo "$1: the demo host did not exit in time; stopped it. See $logs/host.log" >&2
            stop_host
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    local status=0
    wait "$host" || status=$?
    host=""
    return $status
}

# The prefix is shared by the demos that run at once: each holds a shared
# lock on it while it runs (descriptor 8), and the one that can turn its
# lock into the only one, the last, stops the prefix. A demo on a display of
# its own (without DISPLAY) while another holds the prefix takes a prefix of
# its own instead: a prefix's windows live on one display.
take_prefix() {
    exec 8>"$WINEPREFIX.demo-lock"
    if [ "$interactive" = no ] && ! flock -n -x 8; then
        WINEPREFIX="$WINEPREFIX-demo-alone"
        exec 8>"$WINEPREFIX.demo-lock"
        flock -n -x 8 || { echo "Two demos without a display already run; this one waits for neither." >&2; return 1; }
    fi
    flock -s 8
}

run_demo() {
    take_prefix
    "$root/tests/wine/prepare-prefix.sh" "$WINEPREFIX" "$dpi"
    local run="$root/tests/wine/run.sh"
    # The library is built beside its place and renamed over it, under the
    # build folder's lock: a running host keeps the one it has open.
    {
        flock 9
        if [ ! "$demo/plugin/mirta.dll" -nt "$build/sample_library/library.stamp" ]; then
            rm -f "$demo/plugin/mirta.new.dll"
            "$run" "$build/bin/lumbek-pictures.exe" build "$(winpath "$demo/plugin/mirta.new.dll")" \
                "$(winpath "$build/sample_library/library")" "$(winpath "$build/sample_library/strokes")" \
                2>"$logs/wine.log"
            mv -f "$demo/plugin/mirta.new.dll" "$demo/plugin/mirta.dll"
        fi
    } 9>"$build/.demo-build.lock"
    local log="$logs/host.log"
    rm -f "$log" "$demo"/screenshot-[12]"$shot_suffix".png
    if [ "$interactive" = yes ]; then
        echo "The dialog is open for $first: type characters and press Enter; Escape closes it."
        "$run" "$demo/lumbek-demo.exe" --char "$first" --log "$(winpath "$log")" >>"$logs/wine.log" 2>&1 &
        host=$!
        wait "$host" || true
        host=""
        return
    fi
    # The first screenshot catches the first picture as it draws its strokes,
    # the second waits until the second picture has played to its end.
    local complete_ms stroke_ms code
    code="$(printf 'U+%04X' "'$second")"
    complete_ms="$(/usr/bin/python3 "$root/tools/sample_library/play_time.py" \
        "$build/sample_library/library/$code.gif" 2>/dev/null || echo 0)"
    # The pane plays the strokes where the character has them.
    stroke_ms="$(/usr/bin/python3 "$root/tools/demo_host/stroke_play_time.py" \
        "$build/sample_library/strokes/$code.json" 2>/dev/null || echo 0)"
    [ "$stroke_ms" -gt "$complete_ms" ] && complete_ms=$stroke_ms
    local waits=(1 "$(awk "BEGIN { print $complete_ms / 1000 + 0.3 }")")
    local key_options=()
    [ -n "$keys" ] && key_options=(--keys "$keys")
    "$run" "$demo/lumbek-demo.exe" --char "$first" --auto --lookup "$second" "${key_options[@]}" \
        --hold $((complete_ms + 1500 > 2000 ? complete_ms + 1500 : 2000)) \
        --log "$(winpath "$log")" >>"$logs/wine.log" 2>&1 &
    host=$!
    local step
    for step in 1 2; do
        # The host says when the pictures are on the screen, and waits.
        local waited=0
        until grep -q "shown $step " "$log" 2>/dev/null; do
            if ! kill -0 "$host" 2>/dev/null; then
                echo "The demo host stopped before step $step; see $log" >&2
                wait "$host" || true
                host=""
                return 1
            fi
            if [ $waited -ge 600 ]; then
                echo "The demo host showed no step $step within 60 s; stopped it. See $log" >&2
                stop_host
                return 1
            fi
            sleep 0.1
            waited=$((waited + 1))
        done
        sleep "${waits[$((step - 1))]}"
        /usr/bin/python3 "$root/tools/demo_host/screenshot.py" "$demo/screenshot-$step$shot_suffix.png"
    done
    # It closes the dialog after holding it, then exits.
    local status=0
    wait_for_host "After step 2" 300 || status=$?
    if [ $status -ne 0 ]; then
        echo "The demo host exited with $status; see $log" >&2
        return 1
    fi
}

# Everything ends here: the host, then, when no other demo uses the prefix,
# its wineserver and desktop, while the display they draw on is still there.
finish() {
    stop_host
    if { true >&8; } 2>/dev/null && flock -n -x 8; then
        "$root/tests/wine/stop-prefix.sh" "$WINEPREFIX"
    fi
}

interactive=no
[ -n "${DISPLAY:-}" ] && interactive=yes
export -f run_demo take_prefix winpath stop_host wait_for_host finish
export root build demo logs first second interactive dpi shot_suffix keys
status=0
"$root/scripts/with-display.sh" bash -c '
    host=""
    trap "echo Interrupted: stopping the demo. >&2; finish; exit 130" INT TERM
    status=0
    run_demo || status=$?
    finish
    exit $status
' || status=$?

if [ $status -eq 0 ] && [ "$interactive" = no ]; then
    echo "Demo done in $((SECONDS - started)) s. Screenshots:"
    echo "  $demo/screenshot-1$shot_suffix.png   the dialog opened for $first, its strokes being drawn"
    echo "  $demo/screenshot-2$shot_suffix.png   after looking up $second, drawn to its end"
    echo "What the host did: $logs/host.log"
fi
exit $status
