#!/usr/bin/python3
"""Writes the release's bill of materials, an SPDX 2.3 document in tag-value
form, and NOTICES.md, from the link records of its binaries: each PDB's
module list names every object the linker took, with the archive it came
from. For each object of the toolchain's runtime it finds the Debian package
that installed it (dpkg), that package's version, and the object's licence:
for mingw-w64's runtime the source file its debug information names, looked
up in the package's machine-readable copyright file; for GCC's runtime the
licence the package's copyright file gives its runtime libraries. An object
that no rule places fails the step, so that nothing is linked unaccounted.

    bill_of_materials.py --version V --commit C --epoch SECONDS
        --pdbutil LLVM_PDBUTIL --dwarfdump LLVM_DWARFDUMP
        --runtime MODEL=FOLDER...  --spdx OUT.spdx --notices OUT.md
        [--data ARCHIVE_PATH=FILE=LICENCE]...  ARCHIVE_PATH=FILE=PDB...

ARCHIVE_PATH is the file's place in the archive (plugin/lumbek.dll). A data
file (the picture library: no code, links nothing) is under the licence
given, its data's, not lumbek's.
"""
import argparse
import fnmatch
import hashlib
import os
import re
import subprocess
import sys
import time

MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-x86-64-dev/copyright"
GCC_COPYRIGHT = "/usr/share/doc/gcc-mingw-w64-base/copyright"

# GCC's runtime libraries: GPL 3 or later with the GCC Runtime Library
# Exception 3.1 (the package's copyright file lists libgcc and
# libstdc++-v3 among them). The demangler in libstdc++ is libiberty's,
# whose file carries the older linking exception.
GCC_RUNTIME = "GPL-3.0-or-later WITH GCC-exception-3.1"
GCC_LIBIBERTY = "GPL-2.0-or-later WITH GCC-exception-2.0"
GCC_SOURCES = {"libstdc++.a": "libstdc++-v3", "libsupc++.a": "libstdc++-v3", "libstdc++fs.a": "libstdc++-v3",
               "libgcc.a": "libgcc", "libgcc_eh.a": "libgcc"}

# mingw-w64 objects whose debug information names no source file with its
# folder: assembler sources, and the import stubs that dlltool makes from a
# .def (lib<dll>h.o, lib<dll>s00042.o, lib<dll>t.o; libmsvcrt's as
# libmsvcrt_def...). Named as the source tree places them.
MINGW_NAMELESS = {"crtbegin.o": "mingw-w64-crt/crt/crtbegin.c", "crtend.o": "mingw-w64-crt/crt/crtend.c"}
# The x87/SSE math written in assembly carries no DWARF: each object is its
# function's file in mingw-w64-crt/math/x86/.
MINGW_ASSEMBLY_MATH = re.compile(
    r"^lib64_libmingwex_a-(?P<function>ceil[fl]?|cosl_internal|exp2[fl]?|floor[fl]?|ilogbl|internal_logl|log10l"
    r"|log1pf?|log2[fl]?|sinl_internal|truncf?)\.o$")
IMPORT_STUB = re.compile(r"^lib(?P<dll>[a-z0-9_]+?)(?:_def)?(?:h|t|s\d+)\.o$")

# The copyright file's licence names as SPDX identifiers; the others become
# LicenseRef-<name>, with their text in the document.
SPDX_NAMES = {"ZPL-2.1": "ZPL-2.1", "expat": "MIT", "BSD-3-clause": "BSD-3-Clause", "ISC": "ISC"}


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def sha(path, kind):
    with open(path, "rb") as data:
        return hashlib.new(kind, data.read()).hexdigest()


def linked_objects(pdbutil, pdb, runtimes):
    """(path, member or None, repaired) of each runtime object the PDB's module list names."""
    found, module = [], None
    for line in run([pdbutil, "dump", "-modules", pdb]).splitlines():
        named = re.match(r"^\s*Mod [0-9]+ \| `(.*)`:", line)
        if named:
            module = named.group(1)
            continue
        obj = re.match(r"^\s*Obj: `(.*)`:", line)
        if not obj or module is None:
            continue
        path, repaired = obj.group(1), False
        copy = re.match(r"^/runtime/([a-z0-9]+)/([^/]+)$", path)
        if copy:
            path, repaired = os.path.join(runtimes[copy.group(1)], copy.group(2)), True
        if path.startswith("/usr/"):
            found.append((path, None if module == obj.group(1) else module, repaired))
        module = None
    return found


def debian_package(path, cache={}):
    if path not in cache:
        package = run(["dpkg-query", "-S", path]).splitlines()[0].split(":")[0].split(",")[0].strip()
        version, source, source_version = run(
            ["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}", package]).split("\t")
        cache[path] = (package, version, source, source_version)
    return cache[path]


def compile_unit_names(dwarfdump, path):
    """Each member's (or the object's own) first compile unit name."""
    names, current = {}, None
    for line in run([dwarfdump, "--debug-info", "--recurse-depth=0", path]).splitlines():
        header = re.match(r"^(.*?)(?:\((.*)\))?:\s+file format", line)
        if header:
            current = header.group(2) or None
            continue
        name = re.search(r'DW_AT_name\s+\("(.*)"\)', line)
        if name and current not in names:
            names[current] = name.group(1)
    return names


def parse_dep5(path):
    """The Files stanzas (globs, copyright, licence name, its own text) and
    the stand-alone licence paragraphs of a machine-readable copyright file."""
    stanzas, texts = [], {}
    with open(path, encoding="utf-8") as data:
        paragraphs = re.split(r"\n\s*\n", data.read())
    for paragraph in paragraphs:
        fields, name = {}, None
        for line in paragraph.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name].append("" if line.strip() == "." else line[1:])  # " ." is an empty line
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = [value.strip()]
        if "License" not in fields:
            continue
        licence, text = fields["License"][0], "\n".join(fields["License"][1:]).strip()
        if "Files" in fields:
            globs = " ".join(fields["Files"]).split()
            stanzas.append((globs, "\n".join(c.strip() for c in fields["Copyright"]).strip(), licence, text))
        if text and licence not in texts:
            texts[licence] = text
    return stanzas, texts


def dep5_terms(stanzas, source):
    """The copyright and licence of a source file: the last stanza matching it."""
    match = None
    for stanza in stanzas:
        if any(fnmatch.fnmatchcase(source, glob) for glob in stanza[0]):
            match = stanza
    if match is None:
        raise LookupError(f"no stanza of {MINGW_COPYRIGHT} covers {source}")
    return match


def spdx_expression(licence):
    parts = [part.strip() for part in re.split(r"\s+and\s+", licence)]
    ids = [SPDX_NAMES.get(part, "LicenseRef-" + re.sub(r"[^A-Za-z0-9.-]", "-", part)) for part in parts]
    return " AND ".join(ids), list(zip(ids, parts))


def gcc_exception_text():
    with open(GCC_COPYRIGHT, encoding="utf-8") as data:
        text = data.read()
    start = text.index("GCC RUNTIME LIBRARY EXCEPTION")
    end = text.index("requirements of the license of GCC.", start) + len("requirements of the license of GCC.")
    return text[start:end]


GCC_EXCEPTION_2 = ("In addition to the permissions in the GNU General Public License, the Free Software "
                   "Foundation gives you unlimited permission to link the compiled version of this file into "
                   "combinations with other programs, and to distribute those combinations without any "
                   "restriction coming from the use of this file.")


def describe(objects, dwarfdump, stanzas):
    """Each linked object's record: package, versions, source, licence, copyright."""
    names_of = {}
    records = {}
    for path, member, repaired in objects:
        key = (path, member)
        if key in records:
            continue
        package, version, source_package, source_version = debian_package(path)
        archive = os.path.basename(path)
        record = {"path": path, "member": member, "repaired": repaired, "package": package, "version": version,
                  "source_package": source_package, "source_version": source_version}
        if archive in GCC_SOURCES and package.startswith(("gcc-", "g++-")):
            record["source"] = f"{GCC_SOURCES[archive]} ({member})"
            record["licence"] = GCC_LIBIBERTY if member == "cp-demangle.o" else GCC_RUNTIME
            record["copyright"] = "Copyright (C) Free Software Foundation, Inc."
            record["terms"] = [("GCC-exception-2.0" if member == "cp-demangle.o" else "GCC-exception-3.1", None)]
        elif package == "mingw-w64-x86-64-dev":
            if path not in names_of:
                names_of[path] = compile_unit_names(dwarfdump, path)
            name = names_of[path].get(member)
            object_name = member or archive
            stub = IMPORT_STUB.match(object_name)
            if name and "/" in name:
                source = os.path.normpath(name)
            elif object_name in MINGW_NAMELESS:
                source = MINGW_NAMELESS[object_name]
            elif MINGW_ASSEMBLY_MATH.match(object_name):
                source = f"mingw-w64-crt/math/x86/{MINGW_ASSEMBLY_MATH.match(object_name).group('function')}.S"
            elif stub and member is not None:
                source = f"mingw-w64-crt/lib64/{stub.group('dll')}.def (an import stub)"
            else:
                raise LookupError(f"{path}({member}): no source file known")
            globs, copyright_text, licence, _ = dep5_terms(stanzas, source.split(" ")[0])
            record["source"] = source
            record["licence"], record["terms"] = spdx_expression(licence)
            record["copyright"] = copyright_text
        else:
            raise LookupError(f"{path}({member}) comes from {package}, which no rule covers")
        records[key] = record
    return records


def object_name(record):
    return record["path"] + (f"({record['member']})" if record["member"] else "")


def spdx_id(text):
    return re.sub(r"[^A-Za-z0-9.-]", "-", text)


def write_spdx(out, args, files, links, records, texts):
    created = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(args.epoch))
    name = f"lumbek-{args.version}-win64"
    lines = ["SPDXVersion: SPDX-2.3", "DataLicense: CC0-1.0", "SPDXID: SPDXRef-DOCUMENT", f"DocumentName: {name}",
             f"DocumentNamespace: https://lumbek.invalid/spdx/{name}-{args.commit}",
             "Creator: Organization: The lumbek developers", "Creator: Tool: lumbek-bill_of_materials.py",
             f"Created: {created}", ""]
    shipped = sorted(files)
    verification = hashlib.sha1("".join(sorted(sha(files[f][0], "sha1") for f in shipped)).encode()).hexdigest()
    binary_licences = {}
    for place in shipped:
        if place in args.data_licences:
            binary_licences[place] = args.data_licences[place]
            continue
        used = sorted({records[key]["licence"] for key in links[place]} - {"MIT"})
        binary_licences[place] = " AND ".join(["MIT"] + [f"({u})" if " " in u else u for u in used])
    lines += ["PackageName: lumbek", "SPDXID: SPDXRef-Package-lumbek", f"PackageVersion: {args.version}",
              "PackageSupplier: Organization: The lumbek developers", "PackageDownloadLocation: NOASSERTION",
              f"PackageSourceInfo: built from the source commit {args.commit}",
              "FilesAnalyzed: true", f"PackageVerificationCode: {verification}",
              "PackageLicenseConcluded: NOASSERTION", "PackageLicenseDeclared: MIT",
              "PackageLicenseInfoFromFiles: NOASSERTION",
              "PackageCopyrightText: Copyright © 2026 The lumbek developers", ""]
    lines.append("Relationship: SPDXRef-DOCUMENT DESCRIBES SPDXRef-Package-lumbek")
    lines.append("")
    for place in shipped:
        path = files[place][0]
        lines += [f"FileName: ./{place}", f"SPDXID: SPDXRef-File-{spdx_id(place)}", "FileType: BINARY",
                  f"FileChecksum: SHA1: {sha(path, 'sha1')}", f"FileChecksum: SHA256: {sha(path, 'sha256')}",
                  f"LicenseConcluded: {binary_licences[place]}", "LicenseInfoInFile: NOASSERTION",
                  "FileCopyrightText: " + ("NOASSERTION" if place in args.data_licences
                                           else "Copyright © 2026 The lumbek developers"), "",
                  f"Relationship: SPDXRef-Package-lumbek CONTAINS SPDXRef-File-{spdx_id(place)}", ""]
    packages = sorted({(r["package"], r["version"], r["source_package"], r["source_version"])
                       for r in records.values()})
    for package, version, source, source_version in packages:
        lines += [f"PackageName: {package}", f"SPDXID: SPDXRef-Package-deb-{spdx_id(package)}",
                  f"PackageVersion: {version}", "PackageSupplier: Organization: Debian",
                  f"PackageDownloadLocation: https://snapshot.debian.org/package/{source}/{source_version}/",
                  f"PackageSourceInfo: the Debian source package {source} {source_version}",
                  "FilesAnalyzed: false", "PackageLicenseConcluded: NOASSERTION",
                  "PackageLicenseDeclared: NOASSERTION", "PackageCopyrightText: NOASSERTION",
                  f"ExternalRef: PACKAGE-MANAGER purl pkg:deb/debian/{package}@{version}?arch=amd64", ""]
    for index, key in enumerate(sorted(records), 1):
        record = records[key]
        record["id"] = f"SPDXRef-Runtime-{index}"
        comment = f"from {record['source']}"
        if record["repaired"]:
            comment += ("; linked from the build's copy of the archive, whose unwind sections get COMDAT "
                        "definitions (symbols added, no code or data changed)")
        lines += [f"FileName: {object_name(record)}", f"SPDXID: {record['id']}", "FileType: BINARY",
                  f"FileChecksum: SHA1: {member_sha1(record)}", f"LicenseConcluded: {record['licence']}",
                  "LicenseInfoInFile: NOASSERTION", f"FileCopyrightText: <text>{record['copyright']}</text>",
                  f"FileComment: <text>{comment}</text>", "",
                  f"Relationship: SPDXRef-Package-deb-{spdx_id(record['package'])} CONTAINS {record['id']}", ""]
    for place in shipped:
        for key in sorted(links[place]):
            lines.append(f"Relationship: SPDXRef-File-{spdx_id(place)} STATIC_LINK {records[key]['id']}")
    lines.append("")
    refs = sorted({ref for r in records.values() for ref, _ in r["terms"] if ref.startswith("LicenseRef-")})
    for ref in refs:
        name = next(n for r in records.values() for i, n in r["terms"] if i == ref)
        lines += [f"LicenseID: {ref}", f"ExtractedText: <text>{texts[name]}</text>", f"LicenseName: {name}", ""]
    with open(out, "w", encoding="utf-8") as data:
        data.write("\n".join(lines))


def member_sha1(record, cache={}):
    """The SHA-1 of the object as the package ships it (its archive's member)."""
    path, member = record["path"], record["member"]
    if member is None:
        return sha(path, "sha1")
    if path not in cache:
        cache[path] = read_archive(path)
    return hashlib.sha1(cache[path][member]).hexdigest()


def read_archive(path):
    """The members of a GNU ar archive by name (the first of a name)."""
    members = {}
    with open(path, "rb") as data:
        blob = data.read()
    if blob[:8] != b"!<arch>\n":
        raise ValueError(f"{path} is not an ar archive")
    offset, long_names = 8, b""
    while offset + 60 <= len(blob):
        header = blob[offset:offset + 60]
        name, size = header[:16].decode().rstrip(), int(header[48:58].decode())
        body = blob[offset + 60:offset + 60 + size]
        if name == "//":
            long_names = body
        elif name not in ("/", "/SYM64/"):
            if name.startswith("/") and name[1:].isdigit():
                start = int(name[1:])
                name = long_names[start:long_names.index(b"/\n", start)].decode()
            else:
                name = name.rstrip("/")
            members.setdefault(name, body)
        offset += 60 + size + (size % 2)
    return members


def write_notices(out, args, files, links, records, texts):
    lines = ["# Notices of what lumbek's binaries link in", "",
             "lumbek is under the MIT licence (`LICENSE`). Its binaries are linked statically and carry",
             "objects of the toolchain's runtime: GCC's (libstdc++, libgcc) and mingw-w64's (start-up",
             "code, C runtime helpers, import stubs of the system DLLs and, in the two programs, its POSIX",
             "threads library). Below: every such object, by binary, with the Debian package it comes",
             "from and its licence; then each of those licences with the attributions it requires.",
             f"The same list, with checksums, is the SPDX document `lumbek-{args.version}.spdx`.", "",
             "| binary | archive or object | objects linked | Debian package, version | licence |",
             "|---|---|---|---|---|"]
    for place in sorted(files):
        groups = {}
        for key in links[place]:
            record = records[key]
            group = (record["path"], record["package"], record["version"], record["licence"])
            groups.setdefault(group, []).append(record["member"] or os.path.basename(record["path"]))
        for (path, package, version, licence), members in sorted(groups.items()):
            lines.append(f"| `{place}` | `{path}` | {', '.join(f'`{m}`' for m in sorted(members))} "
                         f"| `{package}` {version} | {licence} |")
    data = sorted(args.data_licences)
    lines += ["", "Data that links nothing: " + ", ".join(f"`{p}` ({args.data_licences[p]})" for p in data)
              + ", with its own note and licence beside it." if data else "", "", "`libstdc++.a` is linked from a copy that the build makes of the package's archive, in",
              "which the unwind data of template functions gets the COMDAT definitions that the linker",
              "needs (`cmake/associate_unwind_sections.py`): symbols added, no code or data changed.", "",
              "## The licences and their attributions", ""]
    used = {}
    for record in records.values():
        for ref, name in record["terms"]:
            used.setdefault((ref, name), set()).add(record["copyright"])
    for (ref, name), holders in sorted(used.items()):
        lines += [f"### {ref}", ""]
        if ref == "GCC-exception-3.1":
            lines += ["libgcc and libstdc++ (GCC's runtime), GPL version 3 or later (`licenses/GPL-3`) with",
                      "the GCC Runtime Library Exception, version 3.1, which lets programs compiled with GCC and",
                      "linked with this runtime be distributed under terms of their own:", "", "```",
                      gcc_exception_text(), "```", ""]
            continue
        if ref == "GCC-exception-2.0":
            lines += ["libstdc++'s demangler (`cp-demangle.o`, from GCC's libiberty), GPL version 2 or later",
                      "with this exception:", "", "> " + GCC_EXCEPTION_2, ""]
            continue
        lines += ["mingw-w64 runtime, " + f"licence `{name}` of `{MINGW_COPYRIGHT}`"
                  + (" (gdtoa, whose author is David M. Gay; its floating-point conversions):"
                     if name == "Lucent" else ":"), ""]
        lines += [f"    {line}" for holder in sorted(holders) for line in [f"Copyright: {holder}"]]
        lines += ["", "```", texts.get(name, "(no text in the copyright file)"), "```", ""]
    lines += ["## Sources", "",
              "The runtimes' sources are Debian's source packages of the versions above:"]
    for source, version in sorted({(r["source_package"], r["source_version"]) for r in records.values()}):
        lines.append(f"- `{source}` {version}: https://snapshot.debian.org/package/{source}/{version}/")
    with open(out, "w", encoding="utf-8") as data:
        data.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    for option in ("version", "commit", "pdbutil", "dwarfdump", "spdx", "notices"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--runtime", action="append", default=[])
    parser.add_argument("--data", action="append", default=[])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    runtimes = dict(entry.split("=", 1) for entry in args.runtime)
    stanzas, texts = parse_dep5(MINGW_COPYRIGHT)
    files, links, objects = {}, {}, []
    args.data_licences = {}
    for entry in args.data:
        place, path, licence = entry.split("=")
        files[place], links[place], args.data_licences[place] = (path, None), [], licence
    for entry in args.files:
        place, path, pdb = entry.split("=")
        files[place] = (path, pdb)
        found = linked_objects(args.pdbutil, pdb, runtimes)
        links[place] = sorted({(p, m) for p, m, _ in found})
        objects += found
    try:
        records = describe(objects, args.dwarfdump, stanzas)
    except (LookupError, subprocess.CalledProcessError) as error:
        sys.exit(f"bill_of_materials: {error}")
    write_spdx(args.spdx, args, files, links, records, texts)
    write_notices(args.notices, args, files, links, records, texts)


if __name__ == "__main__":
    main()
