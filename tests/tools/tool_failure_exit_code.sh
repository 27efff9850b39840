#!/usr/bin/env bash
# A failure of the tool itself exits 3, never 1 ("some pictures will not
# show"): check is run with Wine told to load no imaging component, so that
# its decoder cannot be started.
#
#   tests/tools/tool_failure_exit_code.sh BIN_FOLDER     (needs WINEPREFIX)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$1"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;windowscodecs=d"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
status=0
out="$("$here/../wine/wine64.sh" "$bin/lumbek-pictures.exe" check "$bin/old_layout_library.dll" 2>"$err")" || status=$?
expected="lumbek-pictures: internal failure: the system's picture decoder cannot be started"
if [ "$status" -ne 3 ] || [ -n "$out" ] || ! grep -qx "$expected" <(tr -d '\r' <"$err"); then
    echo "tool_failure_exit_code: exit $status, stdout [$out], stderr:" >&2
    cat "$err" >&2
    exit 1
fi
echo "exit 3 with: $expected"
