"""Renders the stroke-order animations of the demo's picture library.

Each character of the stroke data becomes an animated 64 x 64 GIF named
after its code point ("U+6C38.gif"): the first frame shows the whole
character pale, then each stroke fills in dark along its median line, in
the data's stroke order, and the last frame, the whole character, is held
for a second before the animation plays again. A character the data lacks
keeps its still picture from STILL_FOLDER (render_pictures.py).

    render_strokes.py STROKE_DATA STILL_FOLDER LIBRARY_FOLDER [CHARACTERS]

STROKE_DATA is the folder of the npm package hanzi-writer-data (one JSON a
character, "strokes": SVG outlines, "medians": the line along each stroke,
both in a 1024-unit frame whose y axis points up from 124 units below the
bottom). Without CHARACTERS: the 3,755 characters of GB 2312's first level.
"""
import json
import math
import os
import shutil
import sys
from multiprocessing import Pool

from PIL import Image, ImageChops, ImageDraw

from render_pictures import BACKGROUND, GLYPH, SIZE, gb2312_level1

# The not-yet-written strokes: pale, and still far enough from the
# background to be a colour of their own.
GHOST = (222, 205, 160)
SUPERSAMPLE = 4  # outlines and medians are drawn 4 times larger, then thresholded
MARGIN = 2  # pixels around the 1024-unit frame
UNITS = 1024
BASELINE = 900  # the data's y = 0 in screen units from the frame's top
PEN = 180  # units: wider than any stroke, the outline clips it
STEP_UNITS = 110  # about one frame for each such length of a median
MIN_STEPS, MAX_STEPS = 2, 8
STEP_DELAY = 40  # ms per frame while a stroke fills
STROKE_PAUSE = 120  # ms the finished stroke stays before the next begins
FIRST_DELAY = 300  # ms of the pale character before the first stroke
LAST_DELAY = 1000  # ms of the whole character before the animation plays again
# The application extension's count: the animation repeats once, so it plays
# twice and ends on the whole character (a click replays it).
LOOP = 1


def to_pixels(point):
    """A point of the data's frame on the supersampled canvas."""
    scale = (SIZE - 2 * MARGIN) * SUPERSAMPLE / UNITS
    x, y = point
    return (MARGIN * SUPERSAMPLE + x * scale, MARGIN * SUPERSAMPLE + (BASELINE - y) * scale)


def parse_path(path):
    """The outline of one stroke as a list of points: M, L, Q, C and Z with
    absolute coordinates, the only commands the data uses; curves are
    flattened into short segments."""
    tokens = path.replace(",", " ").split()
    points = []
    current = (0.0, 0.0)
    i = 0

    def take(count):
        nonlocal i
        values = [float(v) for v in tokens[i:i + count]]
        i += count
        return values

    while i < len(tokens):
        command = tokens[i]
        i += 1
        if command in ("M", "L"):
            current = tuple(take(2))
            points.append(current)
        elif command == "Q":
            cx, cy, x, y = take(4)
            x0, y0 = current
            for k in range(1, 9):
                t = k / 8
                u = 1 - t
                points.append((u * u * x0 + 2 * u * t * cx + t * t * x, u * u * y0 + 2 * u * t * cy + t * t * y))
            current = (x, y)
        elif command == "C":
            c1x, c1y, c2x, c2y, x, y = take(6)
            x0, y0 = current
            for k in range(1, 11):
                t = k / 10
                u = 1 - t
                points.append((u ** 3 * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t ** 3 * x,
                               u ** 3 * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t ** 3 * y))
            current = (x, y)
        elif command == "Z":
            continue
        else:
            raise ValueError(f"unexpected path command {command!r}")
    return points


def outline_mask(path):
    mask = Image.new("1", (SIZE * SUPERSAMPLE,) * 2, 0)
    ImageDraw.Draw(mask).polygon([to_pixels(p) for p in parse_path(path)], fill=1)
    return mask


def length_of(line):
    return sum(math.dist(a, b) for a, b in zip(line, line[1:]))


def extended(median):
    """The median lengthened backwards by half a pen: the data's medians
    start inside the stroke, and its first frame should cover the stroke's
    head."""
    if len(median) < 2 or math.dist(median[0], median[1]) == 0:
        return median
    (x0, y0), (x1, y1) = median[0], median[1]
    d = math.dist(median[0], median[1])
    back = PEN / 2
    return [(x0 - (x1 - x0) / d * back, y0 - (y1 - y0) / d * back)] + list(median[1:])


def head_of(line, distance):
    """The part of a polyline from its start up to the given length."""
    head = [line[0]]
    for a, b in zip(line, line[1:]):
        d = math.dist(a, b)
        if d >= distance:
            t = distance / d if d else 0
            head.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            return head
        head.append(b)
        distance -= d
    return head


def pen_mask(line):
    """A round pen PEN units wide drawn along the line."""
    mask = Image.new("1", (SIZE * SUPERSAMPLE,) * 2, 0)
    draw = ImageDraw.Draw(mask)
    points = [to_pixels(p) for p in line]
    radius = PEN / 2 * (SIZE - 2 * MARGIN) * SUPERSAMPLE / UNITS
    if len(points) > 1:
        draw.line(points, fill=1, width=int(2 * radius))
    for x, y in points:
        draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=1)
    return mask


def reduced(mask):
    """The supersampled mask at the picture's size: a pixel is ink when at
    least half of its samples are."""
    gray = mask.convert("L").resize((SIZE, SIZE), Image.BOX)
    return gray.point(lambda v: 255 if v >= 128 else 0).convert("1")


def picture(ghost, ink):
    # Three palette entries and no anti-aliasing: the background, the
    # first frame's top-left pixel and so the colour the plug-in draws
    # transparent, stays exactly one colour.
    image = Image.new("P", (SIZE, SIZE), 0)
    image.putpalette(BACKGROUND + GLYPH + GHOST)
    image.paste(2, mask=ghost)
    image.paste(1, mask=ink)
    return image


def frames_of(data):
    """The animation's frames and their delays in milliseconds."""
    outlines = [outline_mask(path) for path in data["strokes"]]
    whole = outlines[0].copy()
    for outline in outlines[1:]:
        whole = ImageChops.logical_or(whole, outline)
    ghost = reduced(whole)
    done = Image.new("1", (SIZE * SUPERSAMPLE,) * 2, 0)
    frames = [(picture(ghost, reduced(done)), FIRST_DELAY)]
    for outline, median in zip(outlines, data["medians"]):
        line = extended(median)
        length = length_of(line)
        steps = max(MIN_STEPS, min(MAX_STEPS, math.ceil(length / STEP_UNITS)))
        for step in range(1, steps):
            part = ImageChops.logical_and(outline, pen_mask(head_of(line, length * step / steps)))
            frames.append((picture(ghost, reduced(ImageChops.logical_or(done, part))), STEP_DELAY))
        done = ImageChops.logical_or(done, outline)
        frames.append((picture(ghost, reduced(done)), STROKE_PAUSE))
    frames[-1] = (frames[-1][0], LAST_DELAY)
    return frames


def render(task):
    """One character: its animation from the data, else a copy of its still."""
    character, data_folder, still_folder, folder = task
    name = f"U+{ord(character):04X}.gif"
    source = os.path.join(data_folder, character + ".json")
    if not os.path.exists(source):
        shutil.copyfile(os.path.join(still_folder, name), os.path.join(folder, name))
        return False
    with open(source, encoding="utf-8") as file:
        data = json.load(file)
    frames = frames_of(data)
    # Pillow stores each frame after the first as the rectangle that changed.
    frames[0][0].save(os.path.join(folder, name), save_all=True, append_images=[f for f, _ in frames[1:]],
                      duration=[d for _, d in frames], loop=LOOP, optimize=False, disposal=1)
    return True


def main(data_folder, still_folder, folder, characters):
    temporary = folder.rstrip("/") + ".tmp"
    shutil.rmtree(temporary, ignore_errors=True)
    os.makedirs(temporary)
    with Pool() as pool:
        animated = sum(pool.map(render, [(c, data_folder, still_folder, temporary) for c in characters],
                                chunksize=16))
    shutil.rmtree(folder, ignore_errors=True)
    os.replace(temporary, folder)
    print(f"{animated} stroke-order animations, {len(characters) - animated} still pictures")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], list(sys.argv[4]) if len(sys.argv) == 5 else gb2312_level1())
