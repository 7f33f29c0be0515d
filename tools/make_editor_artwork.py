#!/usr/bin/env python3
"""Draws the quiz editor's pictures into src/editor/resources/pictures: the
control column's background and title, the no-media picture, the two locks,
the view-filter button's two icons and the movie and sound symbols of the media column.

Run it again only to change the artwork; the results are committed."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_artwork import png, mix, rounded, seg_dist  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "src", "editor", "resources", "pictures")


def column(w, h):
    def px(x, y):
        edge = rounded(x, y, w, h, 10)
        # Nearly white inside, so the blue captions (#4175BD) laid on it keep 4.5 : 1;
        # the lilac stays in the rim.
        c = mix((255, 255, 255), (251, 250, 253), y / (h - 1))
        if x < 2 or x >= w - 2:
            c = mix(c, (150, 140, 170), 0.6)
        return (*c, 255 * edge)
    return px


def title(w, h):
    # three bars, like a row of controls: the column's heading picture
    def px(x, y):
        a = rounded(x - 6, y - 4, w - 12, h - 8, 8) if 6 <= x < w - 6 and 4 <= y < h - 4 else 0.0
        c = mix((138, 35, 144), (92, 20, 110), y / (h - 1))
        for i, bx in enumerate((40, 80, 120)):
            if abs(x - bx - 10) < 12 and abs(y - h / 2) < 3:
                c = (250, 240, 250)
        return (*c, 255 * a)
    return px


def no_pict(x, y):
    # a grey frame crossed out: nothing to show
    a = rounded(x, y, 64, 64, 8)
    c = mix((236, 236, 236), (210, 210, 210), y / 63)
    d = min(seg_dist(x, y, 14, 14, 50, 50), seg_dist(x, y, 50, 14, 14, 50))
    c = mix(c, (150, 150, 150), max(0.0, min(1.0, 2.5 - d)))
    return (*c, 255 * a)


def lock(closed):
    def px(x, y):
        body = rounded(x - 4, y - 11, 16, 12, 2) if 4 <= x < 20 and 11 <= y < 23 else 0.0
        # the shackle: a half ring above the body, lifted on the open lock
        cx, cy, r = 12, 11 if closed else 8, 5.5
        shackle = 0.0
        if y <= cy:
            shackle = max(0.0, min(1.0, 1.6 - abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)))
        elif closed or x < cx:
            for sx in (cx - r, cx + r):
                if abs(x + 0.5 - sx) < 1.6 and y < 12:
                    shackle = 1.0
        colour = (200, 150, 30) if closed else (90, 150, 70)
        a = max(body, shackle)
        c = mix((80, 80, 80), colour, body / max(a, 1e-6)) if a > 0 else (0, 0, 0)
        return (*c, 255 * a)
    return px


def filter_off(x, y):
    # a funnel outline
    inside = 3 <= y <= 12 and abs(x + 0.5 - 10) <= 8 - (y - 3) * 0.6 or 12 < y <= 17 and abs(x + 0.5 - 10) <= 2
    c = (110, 110, 120)
    return (*c, 255 if inside else 0)


def filter_on(x, y):
    # the same funnel filled in blue: a filtered view is in force
    inside = 3 <= y <= 12 and abs(x + 0.5 - 10) <= 8 - (y - 3) * 0.6 or 12 < y <= 17 and abs(x + 0.5 - 10) <= 2
    c = mix((70, 140, 230), (30, 80, 170), y / 19)
    return (*c, 255 if inside else 0)


def movie_symbol(x, y):
    # a strip of film: a dark frame with sprocket holes along both edges
    a = rounded(x, y, 64, 64, 8)
    c = (60, 60, 70)
    if 12 <= x < 52 and 10 <= y < 54:
        c = mix((120, 170, 220), (70, 110, 170), (y - 10) / 43)
    elif (x < 8 or x >= 56) and (y % 10) in (3, 4, 5, 6) and 4 <= y < 60:
        c = (235, 235, 235)
    return (*c, 255 * a)


def sound_symbol(x, y):
    # a loudspeaker with two sound waves
    a = rounded(x, y, 64, 64, 8)
    c = mix((236, 236, 236), (210, 210, 210), y / 63)
    body = 14 <= x < 24 and 24 <= y < 40
    cone = 24 <= x < 36 and abs(y + 0.5 - 32) <= 8 + (x - 24) * 0.9
    d = math.hypot(x + 0.5 - 30, y + 0.5 - 32)
    wave = x > 38 and (abs(d - 14) < 1.6 or abs(d - 22) < 1.6) and abs(y + 0.5 - 32) < (x - 30) * 0.9
    if body or cone or wave:
        c = (70, 70, 90)
    return (*c, 255 * a)


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "CtrlPanelBkg3.png"), 90, 360, column(90, 360))
    png(os.path.join(OUT, "CtrlsTxt.png"), 180, 36, title(180, 36))
    png(os.path.join(OUT, "noPict.png"), 64, 64, no_pict)
    png(os.path.join(OUT, "closedlock.png"), 24, 24, lock(True))
    png(os.path.join(OUT, "openlock.png"), 24, 24, lock(False))
    png(os.path.join(OUT, "FilterOff.png"), 20, 20, filter_off)
    png(os.path.join(OUT, "FilterOn.png"), 20, 20, filter_on)
    png(os.path.join(OUT, "movie1.png"), 64, 64, movie_symbol)
    png(os.path.join(OUT, "listen2.png"), 64, 64, sound_symbol)


if __name__ == "__main__":
    main()
