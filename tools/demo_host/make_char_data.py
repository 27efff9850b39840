"""Writes the demo host's character data from Debian's unicode-data package.

One line per named code point, UTF-8, fields separated by tabs:

    code point (hex)  name  Mandarin  Cantonese  radical+strokes  total strokes  definition

Names come from UnicodeData.txt (ranges named as the Unicode Standard names
them: "CJK UNIFIED IDEOGRAPH-4E00", Hangul syllables by their Jamo), readings
and meanings from the Unihan database.

    make_char_data.py UNICODE_DATA_FOLDER OUTPUT_FILE
"""
import bz2
import os
import sys

# Ranges of UnicodeData.txt whose names are the range's prefix and the code point.
NAMED_RANGES = {
    "CJK Ideograph": "CJK UNIFIED IDEOGRAPH-",
    "Tangut Ideograph": "TANGUT IDEOGRAPH-",
}

READINGS = ("kMandarin", "kCantonese", "kDefinition")
STROKE_DATA = ("kRSUnicode", "kTotalStrokes")

NOTICE = (
    "# Derived (fields selected and reformatted) from the Unicode Character Database and the\n"
    "# Unihan database, Unicode {version}: Copyright (c) Unicode, Inc. Distributed under the\n"
    "# Unicode License Agreement - Data Files and Software; see\n"
    "# /usr/share/doc/unicode-data/copyright and https://www.unicode.org/copyright.html\n"
)


def read_lines(path):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            yield from f
    else:
        with bz2.open(path + ".bz2", "rt", encoding="utf-8") as f:
            yield from f


def hangul_namer(folder):
    """Hangul syllable names, built from the Jamo short names."""
    short = {}
    for line in read_lines(os.path.join(folder, "Jamo.txt")):
        line = line.split("#")[0].strip()
        if line:
            code, name = (part.strip() for part in line.split(";"))
            short[int(code, 16)] = name
    leads = [short[0x1100 + i] for i in range(19)]
    vowels = [short[0x1161 + i] for i in range(21)]
    tails = [""] + [short[0x11A8 + i] for i in range(27)]

    def name(cp):
        index = cp - 0xAC00
        lead, rest = divmod(index, 21 * 28)
        vowel, tail = divmod(rest, 28)
        return "HANGUL SYLLABLE " + leads[lead] + vowels[vowel] + tails[tail]

    return name


def read_names(folder):
    hangul = hangul_namer(folder)
    aliases = {}
    for line in read_lines(os.path.join(folder, "NameAliases.txt")):
        fields = line.split("#")[0].strip().split(";")
        if len(fields) == 3 and fields[2] == "control":
            aliases.setdefault(int(fields[0], 16), fields[1])
    names = {}
    range_start = None
    for line in read_lines(os.path.join(folder, "UnicodeData.txt")):
        fields = line.split(";")
        cp, name = int(fields[0], 16), fields[1]
        if name.endswith(", First>"):
            range_start = cp
            continue
        if name.endswith(", Last>"):
            label = name[1:-len(", Last>")]
            prefix = next((p for key, p in NAMED_RANGES.items() if label.startswith(key)), None)
            for c in range(range_start, cp + 1):
                if prefix:
                    names[c] = f"{prefix}{c:04X}"
                elif label == "Hangul Syllable":
                    names[c] = hangul(c)
            continue
        if name == "<control>":
            name = aliases.get(cp, name)
        names[cp] = name
    return names


def read_unihan(path, wanted):
    fields = {}
    for line in read_lines(path):
        if not line.startswith("U+"):
            continue
        code, key, value = line.rstrip("\n").split("\t", 2)
        if key in wanted:
            fields.setdefault(int(code[2:], 16), {})[key] = value
    return fields


def read_radicals(folder):
    """Radical number ("85", "120'") to the ideograph that stands for it."""
    radicals = {}
    for line in read_lines(os.path.join(folder, "CJKRadicals.txt")):
        line = line.split("#")[0].strip()
        if line:
            number, _, ideograph = (part.strip() for part in line.split(";"))
            radicals[number] = chr(int(ideograph, 16))
    return radicals


def radical_text(rs_unicode, radicals):
    """kRSUnicode "85.1" as "水+1": the first value only."""
    if not rs_unicode:
        return ""
    number, _, strokes = rs_unicode.split()[0].partition(".")
    radical = radicals.get(number.replace("''", "'"))
    return f"{radical}+{strokes}" if radical else ""


def clean(text):
    return " ".join(text.replace("\t", " ").split())


def version(folder):
    for line in read_lines(os.path.join(folder, "Unihan_Readings.txt")):
        if line.startswith("# Unicode version:"):
            return line.split(":", 1)[1].strip()
    return "unknown"


def main(folder, output):
    names = read_names(folder)
    readings = read_unihan(os.path.join(folder, "Unihan_Readings.txt"), READINGS)
    strokes = read_unihan(os.path.join(folder, "Unihan_IRGSources.txt"), STROKE_DATA)
    radicals = read_radicals(folder)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        f.write(NOTICE.format(version=version(folder)))
        for cp in sorted(names):
            r = readings.get(cp, {})
            s = strokes.get(cp, {})
            row = [
                f"{cp:04X}",
                names[cp],
                " ".join(r.get("kMandarin", "").split()[:3]),
                " ".join(r.get("kCantonese", "").split()[:3]),
                radical_text(s.get("kRSUnicode", ""), radicals),
                s.get("kTotalStrokes", "").split(" ")[0],
                r.get("kDefinition", ""),
            ]
            f.write("\t".join(clean(field) for field in row) + "\n")
    os.replace(temporary, output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
