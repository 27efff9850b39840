"""Renders the sample pictures of the demo's picture library (Pillow).

Each character becomes a 64 x 64 GIF named after its code point
("U+6C38.gif"), its glyph dark and large on a light background; the
background is the picture's top-left pixel, the colour the plug-in draws
transparent. The fallback picture "blank.gif" is an empty dashed frame on
the same background.

    render_pictures.py PICTURE_FOLDER BLANK_GIF [CHARACTERS]

Without CHARACTERS: the 3,755 characters of the first level of GB 2312
(code page 936 bytes 0xB0A1 to 0xD7F9).
"""
import os
import shutil
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"  # Debian's fonts-wqy-zenhei
SIZE = 64
FONT_SIZE = 56
BACKGROUND = (255, 244, 214)
GLYPH = (24, 28, 72)
FRAME = (150, 150, 150)


def gb2312_level1():
    """Rows 16 to 55 of GB 2312, 94 cells a row; row 55 ends at its cell 89."""
    characters = []
    for lead in range(0xB0, 0xD8):
        last = 0xF9 if lead == 0xD7 else 0xFE
        characters += [bytes([lead, cell]).decode("gb2312") for cell in range(0xA1, last + 1)]
    return characters


def new_picture():
    # Two palette entries drawn without anti-aliasing: every pixel is
    # exactly the background or the glyph, so the transparent colour takes
    # the whole background and leaves no fringe.
    image = Image.new("P", (SIZE, SIZE), 0)
    image.putpalette(BACKGROUND + GLYPH + FRAME)
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    return image, draw


def render(character, font):
    image, draw = new_picture()
    left, top, right, bottom = draw.textbbox((0, 0), character, font=font)
    x = (SIZE - (right - left)) // 2 - left
    y = (SIZE - (bottom - top)) // 2 - top
    draw.text((x, y), character, font=font, fill=1)
    return image


def render_blank():
    image, draw = new_picture()
    inset = 10
    for i in range(inset, SIZE - inset, 6):
        end = min(i + 3, SIZE - inset - 1)
        draw.line([(i, inset), (end, inset)], fill=2)
        draw.line([(i, SIZE - 1 - inset), (end, SIZE - 1 - inset)], fill=2)
        draw.line([(inset, i), (inset, end)], fill=2)
        draw.line([(SIZE - 1 - inset, i), (SIZE - 1 - inset, end)], fill=2)
    return image


def main(folder, blank, characters):
    font = ImageFont.truetype(FONT, FONT_SIZE)
    # Made beside the folder and moved into place whole: a half-rendered
    # folder never becomes a library.
    temporary = folder.rstrip("/") + ".tmp"
    shutil.rmtree(temporary, ignore_errors=True)
    os.makedirs(temporary)
    for character in characters:
        render(character, font).save(os.path.join(temporary, f"U+{ord(character):04X}.gif"))
    shutil.rmtree(folder, ignore_errors=True)
    os.replace(temporary, folder)
    os.makedirs(os.path.dirname(os.path.abspath(blank)), exist_ok=True)
    render_blank().save(blank)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], list(sys.argv[3]) if len(sys.argv) == 4 else gb2312_level1())
