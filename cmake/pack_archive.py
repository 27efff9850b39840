#!/usr/bin/python3
"""Packs an installed tree into the release archive, the same bytes from
every build: entries in sorted order, each with the one time given (the last
commit's), permissions 0644 or 0755 by the file's execute bit, and none of
the owner, access or change times that other zip writers add.

    pack_archive.py TREE ARCHIVE.zip EPOCH      (TREE's name is the archive's top folder)
"""
import hashlib
import os
import sys
import time
import zipfile


def main():
    tree, archive, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    top = os.path.basename(os.path.normpath(tree))
    stamp = time.gmtime(epoch)[:6]
    paths = []
    for folder, subfolders, files in os.walk(tree):
        subfolders.sort()
        relative = os.path.relpath(folder, tree)
        paths.append((relative, None))
        paths.extend((os.path.normpath(os.path.join(relative, name)), name) for name in sorted(files))
    with zipfile.ZipFile(archive + ".partial", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as packed:
        for relative, file_name in paths:
            name = top if relative == "." else f"{top}/{relative}"
            if file_name is None:
                entry = zipfile.ZipInfo(name + "/", stamp)
                entry.external_attr = (0o40755 << 16) | 0x10
                packed.writestr(entry, b"")
                continue
            source = os.path.join(tree, relative)
            entry = zipfile.ZipInfo(name, stamp)
            entry.external_attr = (0o100755 if os.access(source, os.X_OK) else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(source, "rb") as data:
                packed.writestr(entry, data.read(), compresslevel=9)
    os.replace(archive + ".partial", archive)
    with open(archive, "rb") as data:
        digest = hashlib.sha256(data.read()).hexdigest()
    with open(archive + ".sha256", "w") as sums:
        sums.write(f"{digest}  {os.path.basename(archive)}\n")


if __name__ == "__main__":
    main()
