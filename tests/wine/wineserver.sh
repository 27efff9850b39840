#!/usr/bin/env bash
# Debian's wineserver, wherever the package put it; it serves the prefix
# named by WINEPREFIX.
set -euo pipefail
for server in /usr/lib/wine/wineserver /usr/bin/wineserver; do
    if [ -x "$server" ]; then exec "$server" "$@"; fi
done
echo "wineserver not found: install Debian's wine64 package" >&2
exit 127
