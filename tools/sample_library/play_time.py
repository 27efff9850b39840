"""Prints how long a GIF plays before it ends, in milliseconds, as the
plug-in plays it: each frame's delay (0 or 1 hundredth as 10), times the
plays its loop count asks for (none: once; n: n + 1); 0 for a still or a
picture that plays for ever. The demo waits this long for a picture to
stand complete.

    play_time.py PICTURE.gif
"""
import sys

from PIL import Image


def play_time(path):
    with Image.open(path) as image:
        frames = getattr(image, "n_frames", 1)
        if frames < 2:
            return 0
        total = 0
        for index in range(frames):
            image.seek(index)
            delay = image.info.get("duration", 0)
            total += 100 if delay <= 10 else delay
        loop = image.info.get("loop")
    if loop == 0:
        return 0
    return total * (1 if loop is None else loop + 1)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(play_time(sys.argv[1]))
