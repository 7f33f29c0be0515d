#!/usr/bin/env python3
"""Draws the backup window's banner into src/maintenance/resources/pictures:
three folders being copied into a backup drive, on a warm sand ground.

Run it again only to change the artwork; the results are committed."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_artwork import png, mix, rounded, seg_dist  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "maintenance", "resources", "pictures")
W, H = 728, 264  # twice the banner's 364 x 132, for sharp drawing on dense screens


def inside_round(x, y, left, top, w, h, r):
    return rounded(x - left, y - top, w, h, r) if left <= x < left + w and top <= y < top + h else 0.0


def folder(x, y, left, top, colour):
    # a tab above a rounded body, the body a shade lighter at its top
    tab = inside_round(x, y, left, top, 44, 24, 6)
    body = inside_round(x, y, left, top + 12, 96, 66, 8)
    c = mix(colour, (255, 255, 255), 0.25 * max(0.0, 1 - (y - top) / 70))
    return max(tab, body), c


def drive(x, y):
    left, top, w, h = 520, 92, 150, 96
    a = inside_round(x, y, left, top, w, h, 14)
    c = mix((92, 98, 112), (52, 56, 66), (y - top) / h)
    # a slot and a green light
    if left + 22 <= x < left + w - 50 and top + h - 30 <= y < top + h - 24:
        c = (30, 32, 38)
    d = math.hypot(x + 0.5 - (left + w - 28), y + 0.5 - (top + h - 27))
    c = mix(c, (110, 220, 120), max(0.0, min(1.0, 6.5 - d)))
    return a, c


def arrow(x, y):
    # a broad arrow from the folders to the drive
    ax, ay, bx = 360, 140, 492
    d = seg_dist(x + 0.5, y + 0.5, ax, ay, bx - 20, ay)
    a = max(0.0, min(1.0, 9.5 - d))
    u, v = x + 0.5 - (bx - 26), y + 0.5 - ay
    if 0 <= u <= 30 and abs(v) <= (30 - u) * 0.9:
        a = 1.0
    return a, (168, 92, 40)


def pixel(x, y):
    t = y / (H - 1)
    c = mix((246, 240, 206), (222, 210, 160), t)
    c = mix(c, (255, 255, 255), 0.10 * math.sin(x / (W - 1) * math.pi))
    for i, colour in enumerate([(224, 170, 52), (72, 130, 210), (90, 170, 100)]):
        a, fc = folder(x, y, 60 + i * 92 - (i % 2) * 8, 64 + (i % 2) * 40, colour)
        c = mix(c, fc, a)
    a, ac = arrow(x, y)
    c = mix(c, ac, a)
    a, dc = drive(x, y)
    c = mix(c, dc, a)
    # a thin darker line along the banner's foot
    if y >= H - 3:
        c = mix(c, (150, 130, 80), 0.6)
    return (*c, 255)


def main():
    os.makedirs(ROOT, exist_ok=True)
    png(os.path.join(ROOT, "BUDlog_Pic2.png"), W, H, pixel)


if __name__ == "__main__":
    main()
