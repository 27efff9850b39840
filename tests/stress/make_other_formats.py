"""Renders one framed picture in image formats other than GIF (Pillow's
encoders), for a picture library whose "GIF" resource holds them: a magenta
frame (the top-left colour, so transparent) around olive.

    make_other_formats.py OUTPUT_FOLDER
"""
import os
import sys

from PIL import Image, ImageDraw


def main(folder):
    os.makedirs(folder, exist_ok=True)
    image = Image.new("RGB", (24, 24), (255, 0, 255))
    ImageDraw.Draw(image).rectangle([4, 4, 19, 19], fill=(128, 128, 0))
    image.save(os.path.join(folder, "framed_24x24.png"))
    image.save(os.path.join(folder, "framed_24x24.bmp"))


if __name__ == "__main__":
    main(sys.argv[1])
