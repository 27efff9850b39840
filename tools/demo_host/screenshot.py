"""Saves a screenshot of the X display as PNG: xwd (Debian's x11-apps)
takes the root window, Pillow writes the PNG.

    screenshot.py OUTPUT.png      (uses $DISPLAY)
"""
import os
import struct
import subprocess
import sys

from PIL import Image

# The XWD header: 25 big-endian 32-bit fields, of which these are used.
HEADER_SIZE, PIXMAP_FORMAT, WIDTH, HEIGHT, BYTE_ORDER, BITS_PER_PIXEL, BYTES_PER_LINE, NCOLORS = 0, 2, 4, 5, 7, 11, 12, 19
Z_PIXMAP = 2
COLOUR_ENTRY_SIZE = 12


def to_image(xwd):
    fields = struct.unpack(">25I", xwd[:100])
    # 32 bits a pixel, or 24 packed (seen while Wine runs) with lines padded.
    pixel_bytes = fields[BITS_PER_PIXEL] // 8
    if fields[PIXMAP_FORMAT] != Z_PIXMAP or pixel_bytes not in (3, 4):
        raise ValueError("expected a 24-bit colour screen")
    start = fields[HEADER_SIZE] + fields[NCOLORS] * COLOUR_ENTRY_SIZE
    if pixel_bytes == 4:
        raw_mode = "BGRX" if fields[BYTE_ORDER] == 0 else "XRGB"
    else:
        raw_mode = "BGR" if fields[BYTE_ORDER] == 0 else "RGB"
    size = (fields[WIDTH], fields[HEIGHT])
    return Image.frombytes("RGB", size, xwd[start:], "raw", raw_mode, fields[BYTES_PER_LINE])


def main(output):
    xwd = subprocess.run(["xwd", "-root", "-silent"], check=True, stdout=subprocess.PIPE).stdout
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    to_image(xwd).save(output)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
