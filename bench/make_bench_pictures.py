"""Renders the benchmark's character pictures: one 64x64 GIF for each of the
3,755 characters of the GB 2312 first level (rows 0xB0-0xD7), black glyphs
on white, named U+XXXX.gif as the picture-library builder expects.

    make_bench_pictures.py OUTPUT_FOLDER
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

SIZE = 64
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"


def first_level():
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF):
            if row == 0xD7 and cell > 0xF9:  # the level ends at 0xD7F9
                break
            yield bytes([row, cell]).decode("gb2312")


def main(folder):
    os.makedirs(folder, exist_ok=True)
    font = ImageFont.truetype(FONT, SIZE - 8)
    for ch in first_level():
        image = Image.new("L", (SIZE, SIZE), 255)
        ImageDraw.Draw(image).text((SIZE // 2, SIZE // 2), ch, font=font, fill=0, anchor="mm")
        # A 16-colour palette keeps the anti-aliased edges of the glyph.
        picture = image.convert("RGB").quantize(colors=16, method=Image.Quantize.MAXCOVERAGE,
                                                dither=Image.Dither.NONE)
        picture.save(os.path.join(folder, "U+%04X.gif" % ord(ch)))


if __name__ == "__main__":
    main(sys.argv[1])
