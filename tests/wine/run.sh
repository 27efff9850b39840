#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's private prefix; CTest uses
# it as the emulator for every test program.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the prefix made by tests/wine/prepare-prefix.sh}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
exec "$(dirname "$0")/wine64.sh" "$@"
