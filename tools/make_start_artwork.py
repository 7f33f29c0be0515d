#!/usr/bin/env python3
"""Draws the start window's pictures into src/platform/resources/pictures:
its background, the band along its top edge and the title picture.

Run it again only to change the artwork; the results are committed."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_artwork import ROOT, png, mix, seg_dist  # noqa: E402

# Capital letters as strokes in a box 0..1 wide and 0..1 high (y downwards).
def arc(cx, cy, rx, ry, a0, a1, n=14):
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return [(pts[i], pts[i + 1]) for i in range(n)]


LETTERS = {
    "V": [((0.0, 0.0), (0.5, 1.0)), ((0.5, 1.0), (1.0, 0.0))],
    "E": [((0.05, 0.0), (0.05, 1.0)), ((0.05, 0.0), (0.9, 0.0)), ((0.05, 0.5), (0.75, 0.5)),
          ((0.05, 1.0), (0.9, 1.0))],
    "N": [((0.05, 1.0), (0.05, 0.0)), ((0.05, 0.0), (0.95, 1.0)), ((0.95, 1.0), (0.95, 0.0))],
    "D": [((0.05, 0.0), (0.05, 1.0)), ((0.05, 0.0), (0.45, 0.0)), ((0.05, 1.0), (0.45, 1.0))]
         + arc(0.45, 0.5, 0.5, 0.5, -90, 90),
    "R": [((0.05, 0.0), (0.05, 1.0)), ((0.05, 0.0), (0.55, 0.0)), ((0.05, 0.52), (0.55, 0.52)),
          ((0.45, 0.52), (0.95, 1.0))] + arc(0.55, 0.26, 0.37, 0.26, -90, 90),
    "L": [((0.05, 0.0), (0.05, 1.0)), ((0.05, 1.0), (0.9, 1.0))],
}


def title(word, w, h):
    letter_h, letter_w, gap, pen = 52, 40, 20, 4.2
    total = len(word) * letter_w + (len(word) - 1) * gap
    left, top = (w - total) / 2, (h - letter_h) / 2 - 4
    strokes = []
    for i, ch in enumerate(word):
        x0 = left + i * (letter_w + gap)
        for (ax, ay), (bx, by) in LETTERS[ch]:
            strokes.append((x0 + ax * letter_w, top + ay * letter_h, x0 + bx * letter_w, top + by * letter_h))

    def ink(x, y, dx=0.0, dy=0.0):
        d = min(seg_dist(x - dx, y - dy, *s) for s in strokes)
        return max(0.0, min(1.0, pen - d + 0.5))

    def px(x, y):
        # a transparent ground: the window's background shows through
        shadow = ink(x, y, 2.5, 2.5) * 0.55
        body = ink(x, y)
        c = mix((122, 28, 134), (78, 16, 98), max(0.0, min(1.0, (y - top) / letter_h)))
        # a thin rule under the word
        rule = 1.0 if abs(y - (top + letter_h + 10)) < 1.0 and left <= x <= left + total else 0.0
        a = max(body, rule * 0.7)
        if body < 0.01 and rule == 0.0:
            return (60, 50, 60, 255 * shadow)
        return (*mix((60, 50, 60), c, a / max(a, 1e-6)), 255 * max(a, shadow))

    return px


def gray_background(w, h):
    def px(x, y):
        # Light enough that the windows' blue headings (#4175BD) keep 4.5 : 1 against it.
        c = mix((255, 255, 255), (251, 251, 250), y / (h - 1))
        return (*c, 255)
    return px


def top_band(x, y):
    # rows 22 to 25 form the band along the start window's top edge
    c = mix((214, 170, 60), (138, 35, 144), max(0.0, (y - 18) / 8))
    return (*c, 255)


def main():
    pics = os.path.join(ROOT, "pictures")
    png(os.path.join(pics, "CustomGrayBkg.png"), 64, 128, gray_background(64, 128))
    png(os.path.join(pics, "NameBtnBkg.png"), 32, 26, top_band)
    png(os.path.join(pics, "VDR19Title.png"), 740, 84, title("VENDREL", 740, 84))


if __name__ == "__main__":
    main()
