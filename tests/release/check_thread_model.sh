#!/usr/bin/env bash
# Checks that each binary given is on the toolchain's Win32 thread model, as
# lumbek.dll is: the POSIX model's threads runtime, once linked, registers a
# vectored exception handler at start-up, so its binaries import
# AddVectoredExceptionHandler, which nothing of ours calls. The white-box
# tests run the objects that ship only when they are on the DLL's model.
#
#   tests/release/check_thread_model.sh BINARY...
set -euo pipefail
failures=0
for binary in "$@"; do
    imports="$(x86_64-w64-mingw32-objdump -p "$binary" | awk '/^\tDLL Name: / { next } /^\t/ { print $NF }')"
    if grep -qx "AddVectoredExceptionHandler" <<<"$imports"; then
        echo "check_thread_model: $(basename "$binary") imports AddVectoredExceptionHandler: it links the POSIX threads runtime" >&2
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] || exit 1
echo "check_thread_model: $# binaries on the Win32 thread model"
