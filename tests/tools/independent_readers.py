#!/usr/bin/env python3
"""The builder's libraries read by readers that share no code with it.

Debian's pefile parses each library: one .rsrc section laid out as a
resource-only x86-64 DLL, the resource tree in the loader's order, each
resource's bytes the file's. windres and the linker build a library from
the same pictures (and the empty library's script for the version): its
resource tree is the same, and `lumbek-pictures list` shows the same. With
stroke files beside the pictures, each character's strokes are a resource
of type STROKES with its position's id, after the GIFs, a character with
strokes alone has no GIF resource, and windres and the linker, given the
same strokes' bytes, write the same tree. The largest library a build can
be given, 63,487 pictures (every character U+0001 to U+FFFF, the surrogate
code units not being characters), is built and listed through the system's
loader, and a surrogate's picture among them is refused before a picture is
read.

    independent_readers.py BIN FIXTURE_GIFS WINDRES CC TEMPLATE_RC WINE_RUN STROKE_FILES

BIN holds lumbek-pictures.exe; WINE_RUN runs a Windows program in the
prefix that $WINEPREFIX names.
"""
import os
import subprocess
import sys
import tempfile

import pefile

BIN, FIXTURES, WINDRES, CC, TEMPLATE_RC, WINE_RUN, STROKE_FILES = sys.argv[1:8]
# Every unit but U+0000 and the surrogates: fewer than ids 100 to 65535 allow.
CHARACTERS = [u for u in range(1, 0x10000) if not 0xD800 <= u <= 0xDFFF]
MAX_CHARACTERS = len(CHARACTERS)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)
    return condition


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_tool(*arguments):
    command = [WINE_RUN, os.path.join(BIN, "lumbek-pictures.exe")]
    command += [windows_path(a) if a.startswith("/") else a for a in arguments]
    done = subprocess.run(command, capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def fixture(name):
    with open(os.path.join(FIXTURES, name + ".gif"), "rb") as f:
        return f.read()


def put_pictures(folder, pictures, extension="gif"):
    """pictures: {code unit: bytes}; files named U+XXXX.gif (or .json)."""
    os.makedirs(folder, exist_ok=True)
    for unit, data in pictures.items():
        with open(os.path.join(folder, "U+%04X.%s" % (unit, extension)), "wb") as f:
            f.write(data)


def stroke_file(unit):
    with open(os.path.join(STROKE_FILES, "U+%04X.json" % unit), "rb") as f:
        return f.read()


def link_with_windres(folder, pictures, library, strokes=None):
    """The same library from a resource script: windres, then the linker;
    strokes: {code unit: the strokes' bytes as a library holds them}."""
    strokes = strokes or {}
    work = os.path.dirname(library)
    units = sorted(set(pictures) | set(strokes))
    with open(os.path.join(work, "index.bin"), "wb") as f:
        f.write(b"".join(u.to_bytes(2, "little") for u in units + [0]))
    # The empty library's script sets the language (neutral) for all that
    # follows and adds the version resource.
    lines = ['#include "%s"' % os.path.abspath(TEMPLATE_RC), '5000 DAT "index.bin"']
    lines += ['%d GIF "%s/U+%04X.gif"' % (100 + p, folder, u) for p, u in enumerate(units) if u in pictures]
    for p, u in enumerate(units):
        if u in strokes:
            name = os.path.join(work, "U+%04X.strokes" % u)
            with open(name, "wb") as f:
                f.write(strokes[u])
            lines.append('%d STROKES "%s"' % (100 + p, name))
    script = os.path.join(work, "library.rc")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    obj = os.path.join(work, "library.o")
    subprocess.run([WINDRES, "-c", "65001", "-i", script, "-o", obj], cwd=work, check=True)
    subprocess.run([CC, "-shared", "-nostdlib", "-Wl,-e,0", "-o", library, obj], cwd=work, check=True)


def key(entry):
    return str(entry.name) if entry.name is not None else entry.id


def resource_tree(pe):
    """{type: {name: {language: bytes}}}, and the order of each directory."""
    tree, order = {}, []
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        names = {}
        order.append((key(type_entry), [key(n) for n in type_entry.directory.entries]))
        for name_entry in type_entry.directory.entries:
            languages = {}
            for language in name_entry.directory.entries:
                data = language.data.struct
                languages[language.id] = pe.get_data(data.OffsetToData, data.Size)
            names[key(name_entry)] = languages
        tree[key(type_entry)] = names
    return tree, order


def check_layout(pe, size, what):
    """A resource-only PE32+ x86-64 DLL, as the loader expects it."""
    header, optional = pe.FILE_HEADER, pe.OPTIONAL_HEADER
    check(header.Machine == 0x8664 and optional.Magic == 0x20B, what + ": PE32+ x86-64")
    check(header.Characteristics & 0x2000, what + ": a DLL")
    check(header.TimeDateStamp == 0, what + ": no time stamp")
    check(optional.AddressOfEntryPoint == 0, what + ": no entry point")
    check(not hasattr(pe, "DIRECTORY_ENTRY_IMPORT"), what + ": no imports")
    check(optional.SectionAlignment == 0x1000 and optional.FileAlignment == 0x1000, what + ": alignments")
    check([s.Name.rstrip(b"\0") for s in pe.sections] == [b".rsrc"], what + ": one .rsrc section")
    section = pe.sections[0]
    resources = optional.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
    check(resources.VirtualAddress == section.VirtualAddress, what + ": resource directory is the section")
    check(optional.SizeOfImage == (section.VirtualAddress + section.Misc_VirtualSize + 0xFFF) // 0x1000 * 0x1000,
          what + ": SizeOfImage")
    check(section.PointerToRawData == section.VirtualAddress and section.SizeOfRawData % 0x1000 == 0,
          what + ": raw data where the section is mapped, page-aligned")
    check(section.PointerToRawData + section.SizeOfRawData == size, what + ": the section ends the file")
    check(pe.verify_checksum(), what + ": checksum")
    # pefile warns about any entry point 0, which resource-only DLLs have,
    # and about small files that are mostly zeros.
    warnings = [w for w in pe.get_warnings() if "AddressOfEntryPoint" not in w and "Byte 0x00" not in w]
    check(warnings == [], what + ": pefile warnings %s" % warnings)
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name_entry in type_entry.directory.entries:
            for language in name_entry.directory.entries:
                data = language.data.struct
                inside = section.VirtualAddress <= data.OffsetToData and \
                    data.OffsetToData + data.Size <= section.VirtualAddress + section.Misc_VirtualSize
                check(inside and data.OffsetToData % 8 == 0, what + ": data of %s/%s inside, aligned"
                      % (key(type_entry), key(name_entry)))


def compare_with_windres(name, pictures, scratch):
    what = name
    folder = os.path.join(scratch, "pictures")
    put_pictures(folder, pictures)
    ours = os.path.join(scratch, "ours.dll")
    theirs = os.path.join(scratch, "theirs.dll")
    code, out, err = run_tool("build", ours, folder)
    if not check(code == 0, "%s: build exits 0 (%s)" % (what, err.strip())):
        return
    link_with_windres(folder, pictures, theirs)

    units = sorted(pictures)
    with open(ours, "rb") as f:
        size = len(f.read())
    pe = pefile.PE(ours)
    check_layout(pe, size, what)
    tree, order = resource_tree(pe)
    index = b"".join(u.to_bytes(2, "little") for u in units + [0])
    check(tree.get("DAT") == {5000: {0: index}}, what + ": the index")
    check(tree.get("GIF") == {100 + p: {0: pictures[u]} for p, u in enumerate(units)}, what + ": the pictures")
    # Named types first, in order, then ids; names by ascending id.
    check(order == [("DAT", [5000]), ("GIF", [100 + p for p in range(len(units))]), (16, [1])],
          what + ": directory order")

    their_tree, _ = resource_tree(pefile.PE(theirs))
    check(tree == their_tree, what + ": the same resource tree as windres and the linker write")
    listed = [run_tool("list", library) for library in (ours, theirs)]
    check(listed[0][0] == 0 and listed[0] == listed[1], what + ": list shows the same for both")
    check(listed[0][1].count("\n") == len(units), what + ": one line a picture")


def compare_strokes_with_windres(name, pictures, strokes, scratch):
    """pictures: {code unit: GIF bytes}; strokes: {code unit: stroke file}."""
    what = name
    folder = os.path.join(scratch, "pictures")
    put_pictures(folder, pictures)
    put_pictures(folder, strokes, "json")
    ours = os.path.join(scratch, "ours.dll")
    theirs = os.path.join(scratch, "theirs.dll")
    code, out, err = run_tool("build", ours, folder)
    if not check(code == 0, "%s: build exits 0 (%s)" % (what, err.strip())):
        return
    with open(ours, "rb") as f:
        size = len(f.read())
    pe = pefile.PE(ours)
    check_layout(pe, size, what)
    tree, order = resource_tree(pe)
    units = sorted(set(pictures) | set(strokes))
    index = b"".join(u.to_bytes(2, "little") for u in units + [0])
    check(tree.get("DAT") == {5000: {0: index}}, what + ": the index holds every character")
    check(tree.get("GIF", {}) == {100 + p: {0: pictures[u]} for p, u in enumerate(units) if u in pictures},
          what + ": a GIF for each picture, none for strokes alone")
    stored = tree.get("STROKES", {})
    check(sorted(stored) == [100 + p for p, u in enumerate(units) if u in strokes],
          what + ": strokes of each character with a stroke file, by its position's id")
    check(all(0 < len(stored[i][0]) < len(strokes[units[i - 100]]) for i in stored),
          what + ": each character's strokes stored smaller than its stroke file")
    gif_ids = [100 + p for p, u in enumerate(units) if u in pictures]
    check(order == [("DAT", [5000])] + ([("GIF", gif_ids)] if gif_ids else []) + [("STROKES", sorted(stored)), (16, [1])],
          what + ": directory order, no GIF type without pictures")
    link_with_windres(folder, pictures, theirs, {units[i - 100]: stored[i][0] for i in stored})
    their_tree, _ = resource_tree(pefile.PE(theirs))
    check(tree == their_tree, what + ": the same resource tree as windres and the linker write")
    listed = [run_tool("list", library) for library in (ours, theirs)]
    check(listed[0][0] == 0 and listed[0] == listed[1], what + ": list shows the same for both")
    counts = [line.split("\t")[7] for line in listed[0][1].split("\n")[:-1]]
    check(all((c != "0") == (u in strokes) for c, u in zip(counts, units)) and len(counts) == len(units),
          what + ": list counts strokes where there are some")


def largest_and_one_past(scratch):
    """The largest library, listed through the loader; then a surrogate among them."""
    folder = os.path.join(scratch, "pictures")
    gifs = [fixture(n) for n in ("red_3x5", "green_7x4", "blue_9x9", "gray_6x3", "framed_20x10")]
    pictures = {u: gifs[i % len(gifs)] for i, u in enumerate(CHARACTERS)}
    put_pictures(folder, pictures)
    library = os.path.join(scratch, "mirta.dll")
    code, out, err = run_tool("build", library, folder)
    check(code == 0 and out == "wrote %s: %d characters\n" % (windows_path(library), MAX_CHARACTERS),
          "largest: built (%s)" % err.strip())
    code, out, err = run_tool("list", library)
    lines = out.split("\n")[:-1]  # U+2028 and the like are characters here, not line ends
    check(code == 0 and len(lines) == MAX_CHARACTERS, "largest: list shows every position")
    # Position, code point and size of each, through FindResourceW up to id 65535.
    wrong = [line for p, line in enumerate(lines)
             if line.split("\t")[0:2] != [str(p), "U+%04X" % CHARACTERS[p]]
             or line.split("\t")[3] != str(len(pictures[CHARACTERS[p]]))]
    check(wrong == [], "largest: every line right, first wrong: %s" % wrong[:1])

    # One more, a surrogate's, and the first picture in index order no GIF:
    # were any picture read before the names were checked, that would be
    # the refusal.
    with open(library, "rb") as f:
        before = f.read()
    with open(os.path.join(folder, "U+0001.gif"), "wb") as f:
        f.write(b"not a picture")
    put_pictures(folder, {0xD800: gifs[0]})
    code, out, err = run_tool("build", library, folder)
    check(code == 1 and err.startswith("lumbek-pictures: a surrogate code unit, half of a character beyond U+FFFF")
          and err.rstrip().endswith("U+D800.gif"),
          "one past: refused by its name, the folder named (%s)" % err.strip())
    with open(library, "rb") as f:
        check(f.read() == before, "one past: the library unchanged")
    check(not [n for n in os.listdir(scratch) if n.endswith(".partial")], "one past: no partial file")


def main():
    names = ("red_3x5", "green_7x4", "blue_9x9", "yellow_5x6", "cyan_4x8", "gray_6x3", "black_2x7", "white_8x2")
    gifs = [fixture(n) for n in names]
    # columns: name, {code unit: picture bytes}
    cases = [
        ("one picture", {0x6C38: gifs[2]}),
        ("unsigned order, odd sizes", {0x0041: gifs[0], 0x4E00: gifs[1], 0x8FD9: gifs[3], 0xE000: gifs[4],
                                       0xFF01: gifs[5], 0xFFFF: gifs[6], 0x0001: gifs[7]}),
        # pefile reads at most 4,096 entries a directory.
        ("4,000 pictures", {0x4E00 + i: gifs[i % len(gifs)] for i in range(4000)}),
    ]
    for name, pictures in cases:
        with tempfile.TemporaryDirectory(prefix="lumbek-readers-") as scratch:
            compare_with_windres(name, pictures, scratch)
    eternal, character, one = (stroke_file(u) for u in (0x6C38, 0x5B57, 0x4E00))
    # columns: name, {code unit: picture bytes}, {code unit: stroke file}
    stroke_cases = [
        ("strokes beside pictures and alone", {0x0041: gifs[0], 0x6C38: gifs[2]},
         {0x6C38: eternal, 0x5B57: character, 0xFF01: one}),
        ("strokes alone", {}, {0x4E00: one, 0x6C38: eternal}),
    ]
    for name, pictures, strokes in stroke_cases:
        with tempfile.TemporaryDirectory(prefix="lumbek-readers-") as scratch:
            compare_strokes_with_windres(name, pictures, strokes, scratch)
    with tempfile.TemporaryDirectory(prefix="lumbek-largest-") as scratch:
        largest_and_one_past(scratch)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
