#!/usr/bin/env bash
# Creates (once) and starts the private Wine prefix that tests and the demo
# use: CJK fonts for the Chinese texts, a virtual desktop (so that closing a
# window does not wait for a window manager), no crash dialog, no offers to
# install Mono or Gecko. Then keeps a wineserver and the desktop running, so
# that test programs start fast and no Wine service holds a test's output.
#
#   tests/wine/prepare-prefix.sh PREFIX [DPI [null]]     (needs DISPLAY unless null)
#
# DPI (default 96) is the prefix's LogPixels; "null" runs it on Wine's null
# display driver: no X server and no desktop, for test-only prefixes.
set -euo pipefail
prefix="$(realpath -m "$1")"
dpi="${2:-96}"
driver="${3:-}"
settings="dpi=$dpi driver=${driver:-x11}"
here="$(cd "$(dirname "$0")" && pwd)"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log="$prefix.log"
wineserver="$here/wineserver.sh"

# A prefix left half made is made again from nothing; any other folder at
# that path (a typo, the build folder itself) is refused, never deleted.
is_wine_prefix() { [ -f "$1/system.reg" ] || [ -d "$1/drive_c" ] || [ -d "$1/dosdevices" ]; }
may_delete() { [ ! -e "$1" ] || { [ -d "$1" ] && { [ -z "$(ls -A "$1")" ] || is_wine_prefix "$1"; }; }; }
# The marker holds the settings the prefix was made with; an empty one is
# from before prefixes had settings, which were these.
ready="$(cat "$prefix/.lumbek-ready" 2>/dev/null)" || ready=none
[ -n "$ready" ] || ready="dpi=96 driver=x11"
if [ "$ready" != "$settings" ]; then
    if ! may_delete "$prefix"; then
        echo "prepare-prefix: $prefix is neither empty nor a Wine prefix; not deleting it" >&2
        exit 1
    fi
    rm -rf "$prefix"
    mkdir -p "$prefix"
    "$here/wine64.sh" wineboot --init </dev/null >>"$log" 2>&1
    "$wineserver" -w
    # This Wine does not install its own fonts into a new prefix.
    fonts="$prefix/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
    cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$fonts/"
    /usr/bin/python3 "$here/prefix_settings.py" "$prefix/drive_c/lumbek-settings.reg" "$dpi" "$driver"
    "$here/wine64.sh" regedit /S 'C:\lumbek-settings.reg' </dev/null >>"$log" 2>&1 || true
    "$wineserver" -w
    echo "$settings" >"$prefix/.lumbek-ready"
fi

# A persistent server and the virtual desktop, detached from this shell's output.
"$wineserver" -p </dev/null >>"$log" 2>&1 || true  # already running
# Start the prefix's services now, with the log as their output: services
# that a test program started would hold its output open and stall CTest.
"$here/wine64.sh" cmd /c exit </dev/null >>"$log" 2>&1 || true
if [ "$driver" != null ]; then
    setsid "$here/wine64.sh" explorer.exe /desktop=Default,1280x1024 </dev/null >>"$log" 2>&1 &
fi
