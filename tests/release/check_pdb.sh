#!/usr/bin/env bash
# Checks that a binary's PDB is what a Windows debugger needs: the binary's
# file header does not say "debugging information removed" (with that bit,
# IMAGE_FILE_DEBUG_STRIPPED, debuggers ignore the PDB), its debug directory
# names the PDB and carries its GUID and age, and the PDB has a procedure
# record (name, address, size) for each function given.
#
#   tests/release/check_pdb.sh BINARY PDB FUNCTION...
set -euo pipefail
binary="$1"
pdb="$2"
shift 2
failures=0
fail() {
    echo "$binary: $*" >&2
    failures=$((failures + 1))
}

# The file header's Characteristics: 18 bytes into the COFF header, which
# follows the "PE\0\0" signature at the offset stored at 0x3c.
read_le() { od -An -t u"$3" -j "$2" -N "$3" "$1" | tr -d ' '; }
pe_offset="$(read_le "$binary" 60 4)"
characteristics="$(read_le "$binary" $((pe_offset + 4 + 18)) 2)"
[ $((characteristics & 0x0200)) -eq 0 ] ||
    fail "its file header says debugging information removed (characteristics $(printf 0x%04x "$characteristics"))"

# objdump: "(format RSDS signature <32 hex digits> age <n> pdb <name>)"
record="$(x86_64-w64-mingw32-objdump -p "$binary" | grep -o 'format RSDS signature [0-9a-f]* age [0-9]* pdb .*)' || true)"
read -r _ _ _ signature _ age _ name <<<"${record%)}"
[ -n "$record" ] || fail "no CodeView record in the debug directory"
[ "${name:-}" = "$(basename "$pdb")" ] || fail "the debug directory names \"${name:-}\", not $(basename "$pdb")"

summary="$(llvm-pdbutil dump -summary "$pdb")"
guid="$(sed -n 's/^ *GUID: {\(.*\)}$/\1/p' <<<"$summary" | tr -d - | tr A-F a-f)"
pdb_age="$(sed -n 's/^ *Age: \([0-9]*\)$/\1/p' <<<"$summary")"
[ "${signature:-}" = "$guid" ] || fail "debug directory GUID ${signature:-none}, the PDB's $guid"
[ "${age:-}" = "$pdb_age" ] || fail "debug directory age ${age:-none}, the PDB's $pdb_age"

procedures="$(llvm-pdbutil dump -symbols "$pdb" | sed -n 's/.*S_[GL]PROC32 .* `\(.*\)`$/\1/p' | sort -u)"
for function in "$@"; do
    grep -qxF "$function" <<<"$procedures" || fail "the PDB has no procedure $function"
done

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "$binary: file header $(printf 0x%04x "$characteristics"); debug directory names $name (GUID $guid, age $age); the PDB has $(wc -l <<<"$procedures") procedures, $# checked"
