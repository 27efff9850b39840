#!/usr/bin/env bash
# Lists the Wine processes (programs, services, the desktop, the wineserver)
# that run in one prefix, one line each: process id and command line.
# Prints nothing when none runs.
#
#   tests/wine/prefix-processes.sh PREFIX
set -euo pipefail
prefix="$(realpath -m "$1")"
for proc in /proc/[0-9]*; do
    # Wine's loader and server live in /usr/lib/wine; their environment
    # names the prefix they serve.
    exe="$(readlink "$proc/exe" 2>/dev/null)" || continue
    case "$exe" in /usr/lib/wine/*) ;; *) continue ;; esac
    tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    echo "${proc#/proc/} $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
done
