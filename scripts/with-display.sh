#!/usr/bin/env bash
# Runs a command with an X display: the one set, or a private Xvfb that is
# stopped again afterwards.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
for number in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
done
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
done
export DISPLAY=":$number"
"$@"
