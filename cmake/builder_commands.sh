#!/usr/bin/env bash
# Writes the picture-library builder's commands, as the builder itself states
# them when run without any (its usage, exit code 2), to OUTPUT.
#
#   cmake/builder_commands.sh WINE_RUN BUILDER.exe OUTPUT     (needs WINEPREFIX)
set -euo pipefail
run="$1" builder="$2" output="$3"
usage="$(mktemp)"
trap 'rm -f "$usage"' EXIT
status=0
"$run" "$builder" 2>"$usage" >/dev/null || status=$?
if [ $status -ne 2 ] || ! grep -q "usage: " "$usage"; then
    echo "builder_commands: $builder without arguments exited $status, not 2 with its usage" >&2
    cat "$usage" >&2
    exit 1
fi
{
    echo "lumbek-pictures.exe: builds and reads picture libraries for lumbek.dll."
    echo "Its commands, as it states them:"
    echo
    tr -d '\r' <"$usage" | sed 's/^lumbek-pictures: //'
    echo
    echo "What each does, its messages and exit codes: README.md, \"Picture libraries\"."
} >"$output"
