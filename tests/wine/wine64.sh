#!/usr/bin/env bash
# Debian's 64-bit Wine loader, wherever the package put it.
set -euo pipefail
for loader in /usr/lib/wine/wine64 /usr/bin/wine64 /usr/bin/wine; do
    if [ -x "$loader" ]; then exec "$loader" "$@"; fi
done
echo "wine64 not found: install Debian's wine64 package" >&2
exit 127
