#!/usr/bin/env bash
# Stops everything that runs in one Wine prefix: its wineserver, and with it
# the virtual desktop and every program of that prefix. Other prefixes (other
# build folders) are left alone. Call it while the display is still up, so
# that no Wine process dies of a lost X connection instead. Fails, naming
# them, when processes of the prefix are still there afterwards.
#
#   tests/wine/stop-prefix.sh PREFIX
set -euo pipefail
prefix="$(realpath -m "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
[ -d "$prefix" ] || exit 0
export WINEPREFIX="$prefix"
# -k kills the server and its clients; -w waits until the server is gone.
"$here/wineserver.sh" -k 2>/dev/null || true  # none running
"$here/wineserver.sh" -w 2>/dev/null || true
for _ in $(seq 50); do
    [ -z "$("$here/prefix-processes.sh" "$prefix")" ] && exit 0
    sleep 0.1
done
echo "stop-prefix: still running in $prefix:" >&2
"$here/prefix-processes.sh" "$prefix" >&2
exit 1
