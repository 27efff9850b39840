"""Lays out the stroke files of the demo's picture library.

Every character of the stroke data gets its file, copied byte for byte and
named after its code point ("U+6C38.json"), so that the library carries the
strokes of all of them; the builder reads and checks each. A character
beyond U+FFFF would be left out and counted (a library's index holds one
UTF-16 unit a character): the data holds none.

    stroke_files.py STROKE_DATA STROKE_FOLDER

STROKE_DATA is the folder of the npm package hanzi-writer-data: one JSON a
character, named after it ("永.json"), beside the package's own files.
"""
import os
import shutil
import sys


def main(data_folder, folder):
    temporary = folder.rstrip("/") + ".tmp"
    shutil.rmtree(temporary, ignore_errors=True)
    os.makedirs(temporary)
    copied, beyond = 0, []
    for name in sorted(os.listdir(data_folder)):
        stem, extension = os.path.splitext(name)
        if extension != ".json" or len(stem) != 1:
            continue  # package.json
        if ord(stem) > 0xFFFF:
            beyond.append(stem)
            continue
        shutil.copyfile(os.path.join(data_folder, name), os.path.join(temporary, f"U+{ord(stem):04X}.json"))
        copied += 1
    shutil.rmtree(folder, ignore_errors=True)
    os.replace(temporary, folder)
    print(f"{copied} stroke files, {len(beyond)} characters beyond U+FFFF left out {''.join(beyond)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
