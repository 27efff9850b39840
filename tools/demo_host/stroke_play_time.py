"""Prints how long a character's strokes play before they stand complete,
in milliseconds, as the pane plays them: each stroke 1 ms per unit of its
median's length, from 240 to 1,600 ms, with 200 ms between strokes; 0 when
there is no stroke file. The demo waits this long for the strokes to stand
complete.

    stroke_play_time.py STROKES.json
"""
import json
import math
import sys


def stroke_play_time(path):
    try:
        with open(path, encoding="utf-8") as stroke_file:
            medians = json.load(stroke_file)["medians"]
    except (OSError, ValueError, KeyError):
        return 0
    total = 0
    for median in medians:
        length = sum(math.dist(a, b) for a, b in zip(median, median[1:]))
        total += min(max(round(length), 240), 1600)
    return total + 200 * max(len(medians) - 1, 0)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(stroke_play_time(sys.argv[1]))
