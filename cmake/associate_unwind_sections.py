#!/usr/bin/python3
"""Gives a static library's unwind sections the COMDAT definitions that lld needs.

    associate_unwind_sections.py IN.a OUT.a     writes the repaired copy
    associate_unwind_sections.py --count IN.a   prints the sections it would repair

GCC puts an inline or template function F into the COMDAT section .text$F and
its unwind data into .pdata$F and .xdata$F. Debian's mingw-w64 libstdc++.a has
most such .pdata$F (and some .xdata$F) without a section-definition symbol.
GNU ld pairs .pdata$F with .text$F by name; lld reads a COMDAT section only
through its definition symbol and drops the others without a word, so F
reaches the image with no RUNTIME_FUNCTION and an exception cannot unwind
through it.

For each COMDAT .pdata$F or .xdata$F section without a definition, this
appends one to the object's symbol table: the section's name, a static
symbol with an auxiliary section definition whose selection is
IMAGE_COMDAT_SELECT_ASSOCIATIVE, tied to .text$F. The linker then keeps the
unwind data exactly when it keeps F. Existing symbols keep their indices, so
that every relocation stays valid; the string table moves behind the new
symbols. Names longer than 8 bytes point into the string table, at the
section name the object already holds there.

The archive is rewritten member by member, in order, with the members'
headers as they were (only their sizes change) and the symbol index's
offsets moved with them: the same input gives the same bytes.
"""

import struct
import sys

SECTION_HEADER = struct.Struct("<8sIIIIIIHHI")
SYMBOL = struct.Struct("<8sIhHBB")
SECTION_DEFINITION = struct.Struct("<IHHIHB3x")  # an auxiliary record, 18 bytes
COFF_HEADER = struct.Struct("<HHIIIHH")
AMD64 = 0x8664
LNK_COMDAT = 0x1000
STORAGE_STATIC = 3
SELECT_ASSOCIATIVE = 5
UNWIND_PREFIXES = (b".pdata$", b".xdata$")


class Coff:
    """The parts of a COFF object that the repair reads."""

    def __init__(self, data):
        (_, self.section_count, _, self.symbol_offset, self.symbol_count,
         optional_size, _) = COFF_HEADER.unpack_from(data, 0)
        self.data = data
        strings_at = self.symbol_offset + self.symbol_count * SYMBOL.size
        (strings_size,) = struct.unpack_from("<I", data, strings_at)
        self.strings_at = strings_at
        self.strings = data[strings_at:strings_at + strings_size]
        if strings_at + strings_size != len(data):
            raise ValueError("data follows the string table")
        self.sections = []  # (raw name field, resolved name, header fields)
        first = COFF_HEADER.size + optional_size
        for index in range(self.section_count):
            fields = SECTION_HEADER.unpack_from(data, first + index * SECTION_HEADER.size)
            self.sections.append((fields[0], self.section_name(fields[0]), fields))

    def string_at(self, offset):
        return self.strings[offset:self.strings.index(b"\0", offset)]

    def symbol_name(self, field):
        # Four zero bytes, then the name's offset in the string table.
        if field.startswith(b"\0\0\0\0"):
            return self.string_at(struct.unpack_from("<I", field, 4)[0])
        return field.rstrip(b"\0")

    def section_name(self, field):
        # "/123": the name is at offset 123 of the string table.
        if field.startswith(b"/"):
            return self.string_at(int(field[1:].rstrip(b"\0")))
        return field.rstrip(b"\0")

    def defined_sections(self):
        """The 1-based numbers of the sections that have a section-definition symbol."""
        defined = set()
        index = 0
        while index < self.symbol_count:
            name, value, section, _, storage, aux_count = SYMBOL.unpack_from(
                self.data, self.symbol_offset + index * SYMBOL.size)
            # A section definition: a static symbol with the section's name,
            # at its start, followed by the auxiliary record that describes it.
            if (storage == STORAGE_STATIC and aux_count >= 1 and value == 0
                    and 0 < section <= self.section_count
                    and self.symbol_name(name) == self.sections[section - 1][1]):
                defined.add(section)
            index += 1 + aux_count
        return defined

    def missing_definitions(self):
        """(section number, its .text$F section's number) for each unwind
        section to define. One whose .text$F is missing or is not a COMDAT
        with its own definition raises: tying it would be guesswork."""
        defined = self.defined_sections()
        by_name = {name: number for number, (_, name, _) in enumerate(self.sections, 1)}
        missing = []
        for number, (_, name, fields) in enumerate(self.sections, 1):
            characteristics = fields[9]
            if (number in defined or not characteristics & LNK_COMDAT
                    or not name.startswith(UNWIND_PREFIXES)):
                continue
            text = by_name.get(b".text$" + name.split(b"$", 1)[1])
            if text is None or text not in defined or not self.sections[text - 1][2][9] & LNK_COMDAT:
                raise ValueError(f"{name.decode()} has no COMDAT .text section to follow")
            missing.append((number, text))
        return missing

    def repaired(self):
        """(the object with the missing definitions appended, how many)."""
        missing = self.missing_definitions()
        if not missing:
            return self.data, 0
        appended = bytearray()
        for number, text in missing:
            field, _, fields = self.sections[number - 1]
            size, relocation_count = fields[2], fields[7]
            # Long names: the string-table offset that the section header holds.
            if field.startswith(b"/"):
                name = struct.pack("<II", 0, int(field[1:].rstrip(b"\0")))
            else:
                name = field
            appended += SYMBOL.pack(name, 0, number, 0, STORAGE_STATIC, 1)
            appended += SECTION_DEFINITION.pack(size, relocation_count, 0, 0, text, SELECT_ASSOCIATIVE)
        header = bytearray(self.data[:COFF_HEADER.size])
        struct.pack_into("<I", header, 12, self.symbol_count + 2 * len(missing))
        return (bytes(header) + self.data[COFF_HEADER.size:self.strings_at]
                + bytes(appended) + self.strings), len(missing)


def repair_object(data):
    """(repaired bytes, definitions added) for one archive member."""
    if len(data) < COFF_HEADER.size or struct.unpack_from("<H", data, 0)[0] != AMD64:
        return data, 0  # not an x64 object (an import stub's header, say)
    if struct.unpack_from("<I", data, 8)[0] == 0:
        return data, 0  # no symbol table: no COMDAT either
    return Coff(data).repaired()


# A GNU ar archive: "!<arch>\n", then members, each a 60-byte header and its
# data padded to an even size. "/" is the symbol index (a big-endian count,
# that many member offsets, then the names), "//" the long member names.
MAGIC = b"!<arch>\n"
MEMBER_HEADER_SIZE = 60


def read_members(archive):
    if not archive.startswith(MAGIC):
        raise ValueError("not an ar archive")
    members = []  # (offset, header, data)
    at = len(MAGIC)
    while at < len(archive):
        header = archive[at:at + MEMBER_HEADER_SIZE]
        if header[58:60] != b"`\n":
            raise ValueError(f"bad member header at {at}")
        size = int(header[48:58])
        data = archive[at + MEMBER_HEADER_SIZE:at + MEMBER_HEADER_SIZE + size]
        members.append((at, header, data))
        at += MEMBER_HEADER_SIZE + size + (size & 1)
    return members


def repair_archive(archive):
    """(repaired archive, definitions added, objects changed)."""
    members = read_members(archive)
    repaired = []
    added = changed = 0
    for _, header, data in members:
        name = header[:16].rstrip()
        if name in (b"/", b"//", b"/SYM64/"):
            repaired.append(data)
            continue
        new_data, count = repair_object(data)
        added += count
        changed += count != 0
        repaired.append(new_data)

    # New offsets, then the symbol index rewritten to name them.
    new_offsets = {}
    at = len(MAGIC)
    for (offset, _, _), data in zip(members, repaired):
        new_offsets[offset] = at
        at += MEMBER_HEADER_SIZE + len(data) + (len(data) & 1)
    out = bytearray(MAGIC)
    for (_, header, _), data in zip(members, repaired):
        name = header[:16].rstrip()
        if name == b"/":
            (count,) = struct.unpack_from(">I", data, 0)
            offsets = struct.unpack_from(f">{count}I", data, 4)
            data = (struct.pack(">I", count) + struct.pack(f">{count}I", *(new_offsets[o] for o in offsets))
                    + data[4 + 4 * count:])
        elif name == b"/SYM64/":
            raise ValueError("64-bit symbol indexes are not supported")
        out += header[:48] + b"%-10d" % len(data) + header[58:60] + data
        if len(data) & 1:
            out += b"\n"
    return bytes(out), added, changed


def main(argv):
    if len(argv) == 3 and argv[1] == "--count":
        with open(argv[2], "rb") as file:
            _, added, changed = repair_archive(file.read())
        print(f"{argv[2]}: {added} unwind sections without a definition, in {changed} objects")
        return 0
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    with open(argv[1], "rb") as file:
        result, added, changed = repair_archive(file.read())
    with open(argv[2], "wb") as file:
        file.write(result)
    print(f"{argv[2]}: {added} unwind sections tied to their functions, in {changed} objects")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
