#!/usr/bin/python3
"""Checks that an exception can unwind through every function of a 64-bit binary.

    check_unwind_entries.py BINARY [PDB]
    check_unwind_entries.py --expect-missing FUNCTION... -- BINARY [PDB]

To unwind a frame the system looks the frame's address up in the exception
directory (.pdata) as RtlLookupFunctionEntry does: the RUNTIME_FUNCTION whose
[BeginAddress, EndAddress) holds it. Finding none, it takes the function for
a leaf, whose return address is at [rsp], which is wrong for any function
that moved the stack pointer: the registers it restores are stale stack slots.

Functions: every function symbol of the PDB (procedures and public
functions) or, without a PDB, of the binary's COFF symbol table; every
RUNTIME_FUNCTION's start; and every direct call's target, so that a function
without a name of its own (the runtime's static functions have no public
symbol) is still found. Each is decoded (capstone) from its start along its
jumps up to the next function's start, never by a linear sweep: clang puts
jump tables into .text, and data read as code would give false calls.
(Code reached only through a jump table is not decoded; its function's
prologue is.)

A function has a stack frame when one of its instructions
  - pushes (push, pushfq, enter),
  - lowers the stack pointer: sub, and or lea with rsp as destination, or
    add of a negative immediate to rsp,
  - or calls (a return address on the stack, to be unwound past).
For such a function these addresses must each lie in a RUNTIME_FUNCTION:
its start, every instruction of the list above, and each call's return
address (where the unwinder looks the function up while a callee runs).
Leaf functions need no entry: the leaf rule is right for them.

A small allow-list names the functions that no unwinding passes through,
each with its reason. The check fails when any other function lacks an entry.

With --expect-missing it checks the check: it succeeds only when the binary
lacks entries, for each FUNCTION given among them (a binary linked with the
unrepaired runtime, which must fail).
"""

import bisect
import re
import subprocess
import sys

import capstone
import pefile

ALLOWED = {
    # Emitted by clang for a noexcept function's landing pad: calls
    # __cxa_begin_catch and std::terminate, and never returns. Nothing
    # unwinds out of it; terminate ends the process.
    "__clang_call_terminate":
        "never returns: calls std::terminate",
    # libgcc's stack probe (assembler, without unwind codes): pushes rcx and
    # rax, touches each page of the new frame, pops them and returns. It
    # calls nothing and throws nothing. The guard-page faults it makes grow
    # the stack without a dispatch; the one exception it can raise is a
    # stack overflow, which no C++ handler catches and which ends the process.
    "___chkstk_ms":
        "only probes the stack: calls nothing, raises nothing but a stack overflow",
}

STOPS = {"ret", "retf", "int3", "ud2", "hlt", "jmp"}
PUSHES = {"push", "pushfq", "enter"}
LOWERS_RSP = {"sub", "and", "lea"}
DIRECT = re.compile(r"^0x[0-9a-f]+$")


def pdb_functions(pdb, section_rvas):
    """{rva: name} of the PDB's procedures and public functions."""
    functions = {}
    def add(section, offset, name):
        rva = section_rvas[int(section) - 1] + int(offset)
        functions.setdefault(rva, name)
    procedures = subprocess.run(["llvm-pdbutil", "dump", "-symbols", pdb], check=True,
                             capture_output=True, text=True).stdout
    for name, section, offset in re.findall(
            r"S_[GL]PROC32 \[size = \d+\] `(.*)`\n.*addr = ([0-9]+):([0-9]+)", procedures):
        add(section, offset, name)
    publics = subprocess.run(["llvm-pdbutil", "dump", "-publics", pdb], check=True,
                             capture_output=True, text=True).stdout
    for name, section, offset in re.findall(
            r"S_PUB32 \[size = \d+\] `(.*)`\n\s*flags = [^\n]*addr = ([0-9]+):([0-9]+)",
            publics):
        add(section, offset, name)
    return functions


# What GNU ld places in .text that is data: the lists of constructors and
# destructors.
COFF_DATA_LABELS = {"__CTOR_LIST__", "___CTOR_LIST__", "__DTOR_LIST__", "___DTOR_LIST__"}


def coff_functions(pe):
    """{rva: name} of the COFF symbol table's functions: the function symbols,
    and the external symbols without a type (assembler functions such as
    ___chkstk_ms, import thunks), but no section names or data labels."""
    header = pe.FILE_HEADER
    if header.PointerToSymbolTable == 0:
        return {}
    data = pe.__data__
    table = header.PointerToSymbolTable
    strings = table + header.NumberOfSymbols * 18
    functions = {}
    index = 0
    while index < header.NumberOfSymbols:
        entry = table + index * 18
        raw = data[entry:entry + 8]
        value = int.from_bytes(data[entry + 8:entry + 12], "little")
        section = int.from_bytes(data[entry + 12:entry + 14], "little", signed=True)
        kind = int.from_bytes(data[entry + 14:entry + 16], "little")
        storage, aux = data[entry + 16], data[entry + 17]
        if raw[:4] == b"\0\0\0\0":
            start = strings + int.from_bytes(raw[4:8], "little")
            name = data[start:data.find(b"\0", start)].decode(errors="replace")
        else:
            name = raw.rstrip(b"\0").decode(errors="replace")
        is_function = kind == 0x20 or (kind == 0 and storage == 2 and name not in COFF_DATA_LABELS)
        if is_function and 0 < section <= len(pe.sections):
            functions.setdefault(pe.sections[section - 1].VirtualAddress + value, name)
        index += 1 + aux
    return functions


def runtime_functions(pe):
    """Sorted (begin, end) RVA ranges of the exception directory."""
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXCEPTION"]]
    data = pe.get_data(directory.VirtualAddress, directory.Size) if directory.Size else b""
    ranges = []
    for at in range(0, len(data) - 11, 12):
        begin = int.from_bytes(data[at:at + 4], "little")
        end = int.from_bytes(data[at + 4:at + 8], "little")
        if begin or end:
            ranges.append((begin, end))
    return sorted(ranges)


def has_entry(ranges, starts, rva):
    at = bisect.bisect_right(starts, rva) - 1
    return at >= 0 and ranges[at][0] <= rva < ranges[at][1]


class Code:
    """The code sections of an image, decoded from known starts along the
    control flow, so that data in .text (clang's jump tables) is never read
    as instructions."""

    def __init__(self, pe):
        self.sections = [(s.VirtualAddress, s.get_data()) for s in pe.sections
                         if s.Characteristics & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_CNT_CODE"]]
        self.end = max(base + len(data) for base, data in self.sections)
        self.decoder = capstone.Cs(capstone.CS_ARCH_X86, capstone.CS_MODE_64)

    def contains(self, rva):
        return any(base <= rva < base + len(data) for base, data in self.sections)

    def instruction(self, rva):
        """(size, mnemonic, operands) at rva, or None."""
        for base, data in self.sections:
            if base <= rva < base + len(data):
                for _, size, mnemonic, operands in self.decoder.disasm_lite(
                        data[rva - base:rva - base + 16], rva, 1):
                    return size, mnemonic, operands
        return None

    def walk(self, start, limit):
        """The frame-making instructions (rva, is a call, the address after
        it) and the direct call targets of the function [start, limit)."""
        frame, targets, seen, pending = [], set(), set(), [start]
        while pending:
            at = pending.pop()
            while start <= at < limit and at not in seen:
                decoded = self.instruction(at)
                if decoded is None:
                    break
                seen.add(at)
                size, mnemonic, operands = decoded
                target = int(operands, 16) if DIRECT.match(operands) else None
                if mnemonic == "call":
                    frame.append((at, True, at + size))
                    if target is not None:
                        targets.add(target)
                elif (mnemonic in PUSHES or (mnemonic in LOWERS_RSP and operands.startswith("rsp,"))
                      or (mnemonic == "add" and operands.startswith("rsp, -"))):
                    frame.append((at, False, at + size))
                if mnemonic.startswith("j") and target is not None:
                    pending.append(target)
                if mnemonic in STOPS:
                    break
                at += size
        return frame, targets


def missing_entries(binary, pdb):
    """({function: first address without an entry}, how many functions have a frame)."""
    pe = pefile.PE(binary, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXCEPTION"]])
    code = Code(pe)
    symbols = pdb_functions(pdb, [s.VirtualAddress for s in pe.sections]) if pdb else coff_functions(pe)
    symbols = {rva: name for rva, name in symbols.items() if code.contains(rva)}
    if not symbols:
        raise SystemExit(f"{binary}: no function symbols (give its PDB)")
    named = sorted(symbols)

    def name_of(rva):
        at = bisect.bisect_right(named, rva) - 1
        return f"{symbols[named[at]]}+0x{rva - named[at]:x}" if at >= 0 else f"0x{rva:x}"

    ranges = runtime_functions(pe)
    range_starts = [begin for begin, _ in ranges]
    # Each entry's start begins a function too, named or not.
    functions = dict(symbols)
    for begin in range_starts:
        functions.setdefault(begin, name_of(begin))
    # Direct call targets begin functions too: named or not, they are code.
    while True:
        starts = sorted(functions)
        limits = dict(zip(starts, starts[1:] + [code.end]))
        walks = {start: code.walk(start, limits[start]) for start in starts}
        found = {t for _, targets in walks.values() for t in targets
                 if t not in functions and code.contains(t)}
        if not found:
            break
        functions.update((t, name_of(t)) for t in found)

    framed = {}  # function start: the addresses that must have an entry
    for start, (frame, _) in walks.items():
        if not frame:
            continue
        lookups = framed.setdefault(start, [start])
        for rva, is_call, after in frame:
            lookups.append(rva)
            if is_call:
                lookups.append(after)
    missing = {}
    for start, lookups in framed.items():
        for rva in lookups:
            if not has_entry(ranges, range_starts, rva):
                missing[functions[start]] = rva
                break
    return missing, len(framed)


def main(argv):
    expected = None
    if argv[1:2] == ["--expect-missing"]:
        separator = argv.index("--")
        expected = argv[2:separator]
        argv = argv[:1] + argv[separator + 1:]
    if len(argv) not in (2, 3):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    binary = argv[1]
    pdb = argv[2] if len(argv) == 3 else None
    missing, framed = missing_entries(binary, pdb)
    allowed = sorted(name for name in missing if name in ALLOWED)
    failing = sorted(name for name in missing if name not in ALLOWED)
    print(f"{binary}: {framed} functions with a stack frame, {len(missing)} without an unwind entry"
          f" ({len(allowed)} allowed: {', '.join(allowed) or 'none'})")
    for name in allowed:
        print(f"{binary}: allowed without an entry: {name}: {ALLOWED[name]}")
    if expected is not None:
        absent = [name for name in expected if name not in failing]
        if not failing or absent:
            print(f"{binary}: expected to lack unwind entries for {', '.join(expected)}; "
                  f"not found: {', '.join(absent) or '(none lacks one)'}", file=sys.stderr)
            return 1
        print(f"{binary}: lacks them, as expected, among {len(failing)}")
        return 0
    for name in failing:
        print(f"{binary}: no unwind entry at 0x{missing[name]:x} of {name}", file=sys.stderr)
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
