#!/usr/bin/env python3
"""Draws the countdown challenge's pictures and sound cues into src/countdown/resources.

Run it again only to change the artwork; the results are committed."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
import make_artwork  # noqa: E402  (its PNG and WAV writers and shapes)

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "countdown", "resources")


def game_background(w, h):
    # a very pale blue lab board with soft diagonal light bands, light enough for
    # black captions and for the blue ones (#4175BD) to keep 4.5 : 1
    def px(x, y):
        t = y / (h - 1)
        c = make_artwork.mix((254, 255, 255), (250, 252, 254), t)
        band = 0.5 + 0.5 * math.sin((x + y) / 22.0)
        c = make_artwork.mix(c, (255, 255, 255), 0.35 * band)
        return (*c, 255)
    return px


def door(w, h):
    # a steel shutter: horizontal slats with a darker edge
    def px(x, y):
        slat = (y % 11) / 10.0
        c = make_artwork.mix((170, 176, 188), (110, 116, 128), slat)
        if x < 2 or x >= w - 2 or y < 1 or y >= h - 1:
            c = (60, 64, 74)
        return (*c, 255)
    return px


def points_box(w, h):
    def px(x, y):
        a = make_artwork.rounded(x, y, w, h, 6)
        c = make_artwork.mix((250, 250, 252), (216, 220, 230), y / (h - 1))
        edge = make_artwork.rounded(x - 1, y - 1, w - 2, h - 2, 5)
        c = make_artwork.mix((120, 126, 140), c, edge)
        return (*c, 255 * a)
    return px


def help_icon(x, y):
    # a blue disc with a white question mark
    d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
    a = max(0.0, min(1.0, 15.5 - d))
    c = make_artwork.mix((70, 130, 220), (30, 80, 170), y / 31)
    ring = abs(math.hypot(x + 0.5 - 16, y + 0.5 - 12) - 5.5)
    ink = 0.0
    if ring < 1.6 and not (y > 12 and x < 16):
        ink = 1.0
    if 14.5 <= x <= 17.5 and 16 <= y <= 20:
        ink = 1.0
    if math.hypot(x + 0.5 - 16, y + 0.5 - 24.5) < 1.9:
        ink = 1.0
    c = make_artwork.mix(c, (255, 255, 255), ink)
    return (*c, 255 * a)


def results_background(w, h):
    # a near-white card with a gold band at the top: the sample window's blue
    # headings lie on it too, and need it this light to be read
    def px(x, y):
        c = make_artwork.mix((255, 255, 252), (253, 253, 249), y / (h - 1))
        if y < 10:
            c = make_artwork.mix((214, 170, 60), c, y / 10)
        if x < 2 or x >= w - 2 or y >= h - 2:
            c = (150, 140, 110)
        return (*c, 255)
    return px


def main():
    pics = os.path.join(ROOT, "pictures")
    snds = os.path.join(ROOT, "sounds")
    os.makedirs(pics, exist_ok=True)
    os.makedirs(snds, exist_ok=True)
    make_artwork.png(os.path.join(pics, "Chem3_bkg.png"), 480, 362, game_background(480, 362))
    make_artwork.png(os.path.join(pics, "AnsBlockGraphic.png"), 120, 55, door(120, 55))
    make_artwork.png(os.path.join(pics, "PtCnvBkg.png"), 120, 32, points_box(120, 32))
    make_artwork.png(os.path.join(pics, "helpIcon.png"), 32, 32, help_icon)
    make_artwork.png(os.path.join(pics, "CDCResults_Bkg.png"), 250, 186, results_background(250, 186))
    # right: two rising bell tones
    make_artwork.tone(os.path.join(snds, "Ding.wav"), 0.6,
                      lambda t, f: 0.45 * (math.sin(2 * math.pi * 1320 * t) * (t < 0.12)
                                           + math.sin(2 * math.pi * 1760 * t) * (t >= 0.12)) * (1 - f) ** 2)
    # wrong: a falling buzz
    make_artwork.tone(os.path.join(snds, "Loser.wav"), 0.7,
                      lambda t, f: 0.4 * math.copysign(1.0, math.sin(2 * math.pi * (220 - 90 * f) * t))
                      * min(1.0, f * 30) * (1 - f))


if __name__ == "__main__":
    main()
