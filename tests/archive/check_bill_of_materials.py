#!/usr/bin/python3
"""Checks an unpacked release's bill of materials (its SPDX document) and
NOTICES.md against the archive's own binaries and PDBs:
 - every binary in the archive is a file of the document, with its SHA-1
   and SHA-256;
 - for each binary with a PDB, the objects of the toolchain's runtime that
   the PDB's module list names as linked are exactly the objects the
   document says it links statically; each is contained in the Debian
   package that dpkg says installed its archive, at the installed version;
   its SHA-1 is that of the member as ar extracts it from the package's
   archive; its licence is concluded;
 - NOTICES.md names each such object for that binary, and gives a section
   for each licence the objects are under, and none for any other.

    check_bill_of_materials.py TOP SPDX [DATA=LICENCE...] BINARY=PDB...

DATA=LICENCE: a binary without code (the picture library), under its
data's licence in the document, not lumbek's.
"""
import hashlib
import os
import re
import subprocess
import sys

failures = []


def fail(message):
    failures.append(message)
    print(f"check_bill_of_materials: {message}", file=sys.stderr)


def run(command, cache={}):
    # The same object in several binaries is asked about once.
    key = tuple(command)
    if key not in cache:
        cache[key] = subprocess.run(command, check=True, capture_output=True).stdout
    return cache[key]


def parse_spdx(path):
    """Elements by SPDXID (their tags) and the relationships, in order."""
    elements, relationships, current = {}, [], None
    with open(path, encoding="utf-8") as data:
        text = re.sub(r"<text>.*?</text>", "<text>", data.read(), flags=re.S)
    header = {}
    for line in text.splitlines():
        if ": " not in line:
            continue
        tag, value = line.split(": ", 1)
        if tag == "Relationship":
            relationships.append(tuple(value.split()))
            continue
        if tag in ("PackageName", "FileName", "LicenseID"):
            current = {tag: value}
            if tag == "LicenseID":
                elements[value] = current
            continue
        if tag == "SPDXID" and current is not None:
            elements[value] = current
            continue
        target = current if current is not None else header
        if tag == "FileChecksum":
            target.setdefault(tag, []).append(value)
        else:
            target[tag] = value
    return header, elements, relationships


def pdb_runtime_objects(pdb):
    """(archive or object path, member or None) of each runtime object the PDB names."""
    found, module = set(), None
    for line in run(["llvm-pdbutil", "dump", "-modules", pdb]).decode().splitlines():
        named = re.match(r"^\s*Mod [0-9]+ \| `(.*)`:", line)
        if named:
            module = named.group(1)
            continue
        obj = re.match(r"^\s*Obj: `(.*)`:", line)
        if not obj or module is None:
            continue
        path = obj.group(1)
        copy = re.match(r"^/runtime/([a-z0-9]+)/([^/]+)$", path)
        if copy:  # the build's repaired copy of that thread model's archive
            folders = sorted(f for f in os.listdir("/usr/lib/gcc/x86_64-w64-mingw32") if f.endswith("-" + copy.group(1)))
            path = f"/usr/lib/gcc/x86_64-w64-mingw32/{folders[-1]}/{copy.group(2)}"
        if path.startswith("/usr/"):
            found.add((path, None if module == obj.group(1) else module))
        module = None
    return found


def main():
    top, spdx = sys.argv[1], sys.argv[2]
    pairs = [a for a in sys.argv[3:] if not re.search(r"=[A-Za-z0-9.+-]+$", a) or a.endswith(".pdb")]
    data_licences = dict(a.split("=") for a in sys.argv[3:] if a not in pairs)
    header, elements, relationships = parse_spdx(spdx)
    for tag, value in (("SPDXVersion", "SPDX-2.3"), ("DataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT")):
        if header.get(tag) != value:
            fail(f"{spdx}: {tag} is {header.get(tag)}, not {value}")
    files = {e["FileName"]: (i, e) for i, e in elements.items() if "FileName" in e}
    contains = {b: a for a, kind, b in relationships if kind == "CONTAINS"}
    links = {}
    for a, kind, b in relationships:
        if kind == "STATIC_LINK":
            links.setdefault(a, set()).add(b)

    binaries = sorted(os.path.relpath(os.path.join(folder, name), top) for folder, _, names in os.walk(top)
                      for name in names if name.endswith((".dll", ".exe")))
    for binary in binaries:
        if f"./{binary}" not in files:
            fail(f"the document lacks {binary}")
            continue
        _, element = files[f"./{binary}"]
        with open(os.path.join(top, binary), "rb") as data:
            content = data.read()
        if binary in data_licences and element.get("LicenseConcluded") != data_licences[binary]:
            fail(f"{binary}: the document's licence is {element.get('LicenseConcluded')}, "
                 f"not {data_licences[binary]}")
        for kind in ("SHA1", "SHA256"):
            wanted = f"{kind}: {hashlib.new(kind.lower(), content).hexdigest()}"
            if wanted not in element.get("FileChecksum", []):
                fail(f"{binary}: the document's {kind} is not the file's")

    with open(os.path.join(top, "NOTICES.md"), encoding="utf-8") as data:
        notices = data.read()
    rows = [line for line in notices.splitlines() if line.startswith("| `")]
    licences_used = set()
    for pair in pairs:
        binary, pdb = pair.split("=")
        linked = pdb_runtime_objects(os.path.join(top, pdb))
        if not linked:
            fail(f"{pdb} names no runtime object")
        identifier = files.get(f"./{binary}", (None, None))[0]
        said = {}
        for target in links.get(identifier, ()):
            element = elements[target]
            path, member = re.match(r"^(.*?)(?:\((.*)\))?$", element["FileName"]).groups()
            said[(path, member)] = (target, element)
        for missing in sorted(linked - said.keys(), key=str):
            fail(f"{binary} links {missing[0]}({missing[1]}), which the document does not list")
        for extra in sorted(said.keys() - linked, key=str):
            fail(f"the document says {binary} links {extra[0]}({extra[1]}), which its PDB does not name")
        for (path, member), (target, element) in sorted(said.items(), key=str):
            if (path, member) not in linked:
                continue
            name = f"{path}({member})" if member else path
            package = run(["dpkg-query", "-S", path]).decode().splitlines()[0].split(":")[0].split(",")[0].strip()
            version = run(["dpkg-query", "-W", "-f=${Version}", package]).decode()
            owner = elements.get(contains.get(target), {})
            if owner.get("PackageName") != package or owner.get("PackageVersion") != version:
                fail(f"{name}: the document's package is {owner.get('PackageName')} {owner.get('PackageVersion')},"
                     f" dpkg says {package} {version}")
            content = run(["x86_64-w64-mingw32-ar", "p", path, member]) if member else open(path, "rb").read()
            if f"SHA1: {hashlib.sha1(content).hexdigest()}" not in element.get("FileChecksum", []):
                fail(f"{name}: the document's SHA-1 is not the package's object's")
            licence = element.get("LicenseConcluded", "NOASSERTION")
            if licence in ("NOASSERTION", "NONE", ""):
                fail(f"{name}: no licence concluded")
            licences_used.update(part for part in re.split(r"\s+(?:AND|OR|WITH)\s+|[()]", licence)
                                 if part and not part.startswith("GPL-"))
            shown = member or os.path.basename(path)
            if not any(row.startswith(f"| `{binary}` | `{path}` |") and f"`{shown}`" in row for row in rows):
                fail(f"NOTICES.md does not name {name} for {binary}")
        print(f"check_bill_of_materials: {binary} links {len(linked)} runtime objects, each in the document "
              "and in NOTICES.md")
    sections = set(re.findall(r"^### (\S+)$", notices, flags=re.M))
    for licence in sorted(licences_used - sections):
        fail(f"NOTICES.md has no section for {licence}")
    for licence in sorted(sections - licences_used):
        fail(f"NOTICES.md has a section for {licence}, which no linked object is under")
    for licence in sorted(l for l in licences_used if l.startswith("LicenseRef-")):
        if licence not in elements:
            fail(f"the document does not give the text of {licence}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
