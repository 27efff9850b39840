#!/usr/bin/env bash
# Builds the benchmark and runs it under Wine in the build's private prefix.
#
#   scripts/bench.sh [--build FOLDER] [--reps N] [SECTION...]
#
# FOLDER defaults to build/; the other arguments go to lumbek-bench.exe
# (sections: search load checks bound draw animation dialog build open strokes stroke_open; default all; --build-reps N for
# the build section, default 3). Wine's own messages go to
# FOLDER/bench-wine.log.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if [ "${1:-}" = "--build" ]; then
    build="$2"
    shift 2
fi
build="$(realpath -m "$build")"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumbek-bench lumbek >/dev/null
"$root/scripts/with-display.sh" bash -c '
    root="$1" build="$2"
    shift 2
    # Stop the prefix while the display it draws on is still up.
    trap '\''"$root/tests/wine/stop-prefix.sh" "$build/wineprefix"'\'' EXIT
    "$root/tests/wine/prepare-prefix.sh" "$build/wineprefix"
    cd "$build/bin"
    # Wine runs the program in the process that execs it, which keeps its
    # id: the benchmark reads its own Linux counters by this id.
    WINEPREFIX="$build/wineprefix" bash -c '\''LUMBEK_UNIX_PID=$$ exec "$@"'\'' _ \
        "$root/tests/wine/run.sh" ./lumbek-bench.exe "$@" 2>>"$build/bench-wine.log"
' _ "$root" "$build" "$@"
