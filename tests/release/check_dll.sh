#!/usr/bin/env bash
# Checks lumbek.dll from the outside, as a host's installer would meet it:
# it exports exactly `query` (by name, nothing by ordinal alone), imports
# nothing but the system DLLs the README names, and none of the functions
# that would start a thread or install a process-wide exception handler in
# the host, carries no debug sections (no DWARF: Windows debuggers read the
# PDB), and, when VERSION is given, its VERSIONINFO resource says that
# version.
#
#   tests/release/check_dll.sh LUMBEK.DLL [VERSION]
set -euo pipefail
dll="$1"
version="${2:-}"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
# The README's list, "Installing": what a host's machine must have.
allowed_imports="ADVAPI32.DLL COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL OLEAUT32.DLL USER32.DLL"
# The subclasses of the edit box and the pane stand in the system's chain.
required_functions="SetWindowSubclass DefSubclassProc RemoveWindowSubclass"
# A plug-in lives in the host's process: it neither starts threads there nor
# sees the host's faults before the host does.
forbidden_functions="AddVectoredExceptionHandler AddVectoredContinueHandler SetUnhandledExceptionFilter
CreateThread CreateRemoteThread CreateRemoteThreadEx _beginthread _beginthreadex"

failures=0
fail() {
    echo "$dll: $*" >&2
    failures=$((failures + 1))
}

headers="$("$objdump" -p "$dll")"

exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
                table && /^\t\[ *[0-9]+\]/ { print $NF; next }
                { table = 0 }' <<<"$headers")"
# Entries of the export address table, by ordinal; objdump leaves out empty
# slots (lld leaves ordinal 0 empty).
addressed="$(awk '/^Export Address Table -- Ordinal Base/ { table = 1; next }
                  table && /^\t\[ *[0-9]+\]/ { count++; next }
                  { table = 0 }
                  END { print count + 0 }' <<<"$headers")"
[ "$exports" = "query" ] || fail "exports by name: $(echo $exports) (expected: query)"
[ "$addressed" -eq 1 ] || fail "exports $addressed functions by ordinal (expected: 1, query)"

imports="$(awk '/^\tDLL Name: / { print toupper($3) }' <<<"$headers" | sort -u)"
[ -n "$imports" ] || fail "no import table found"
for import in $imports; do
    [[ " $allowed_imports " == *" $import "* ]] || fail "imports $import, which is not among: $allowed_imports"
done

# Imported functions: "\t<address>\t <hint> <name>" under each "DLL Name:".
functions="$(awk '/^\tDLL Name: / { table = 1; next }
                   table && /^\tvma:/ { next }
                   table && /^\t[0-9a-f]+\t/ { print $NF; next }
                   { table = 0 }' <<<"$headers")"
[ -n "$functions" ] || fail "no imported functions found"
for function in $forbidden_functions; do
    ! grep -qxF "$function" <<<"$functions" || fail "imports $function"
done
for function in $required_functions; do
    grep -qxF "$function" <<<"$functions" || fail "does not import $function"
done

debug_sections="$("$objdump" -h "$dll" | awk '$2 ~ /^\.debug/ { print $2 }')"
[ -z "$debug_sections" ] || fail "carries debug sections: $(echo $debug_sections)"

if [ -n "$version" ]; then
    IFS=. read -r major minor patch <<<"$version"
    resources="$("$windres" -i "$dll" -O rc 2>/dev/null || true)"
    grep -qE "^ FILEVERSION $major, $minor, $patch, 0$" <<<"$resources" ||
        fail "FILEVERSION is not $major, $minor, $patch, 0: $(grep -E '^ FILEVERSION' <<<"$resources" || echo none)"
    for value in FileVersion ProductVersion; do
        grep -qE "VALUE \"$value\", \"$version\"$" <<<"$resources" ||
            fail "$value is not \"$version\": $(grep -E "VALUE \"$value\"" <<<"$resources" || echo none)"
    done
fi

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "$dll: exports query alone; imports $(echo $imports), $(wc -l <<<"$functions") functions, no thread or process-wide handler; no debug sections${version:+; version $version}"
