#!/usr/bin/python3
"""Writes the PE checksum into a Windows binary's optional header, in place,
as the system's image checker computes it: the file's 16-bit words summed
with end-around carry, the checksum field itself left out, plus the file's
length. Linkers leave it 0 unless asked, and lld has no way to ask.

    pe_checksum.py BINARY...
"""
import struct
import sys


def checksum(data, field):
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for offset, (word,) in zip(range(0, len(padded), 2), struct.iter_unpack("<H", padded)):
        if field <= offset < field + 4:
            continue
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def checksum_field(data):
    if len(data) < 0x40 or data[:2] != b"MZ":
        raise ValueError("not a PE file: no MZ header")
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if header + 24 + 68 > len(data) or data[header:header + 4] != b"PE\0\0":
        raise ValueError("not a PE file: no PE header")
    # The checksum is at offset 64 of the optional header, in PE32 and PE32+ alike.
    return header + 24 + 64


def main():
    for path in sys.argv[1:]:
        with open(path, "r+b") as binary:
            data = binary.read()
            try:
                field = checksum_field(data)
            except ValueError as error:
                sys.exit(f"pe_checksum: {path}: {error}")
            binary.seek(field)
            binary.write(struct.pack("<I", checksum(data, field)))


if __name__ == "__main__":
    main()
