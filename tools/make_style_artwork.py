#!/usr/bin/env python3
"""Draws the backgrounds of the style bar and the default text style window
into src/styles/resources. Run it again only to change the artwork; the results are committed."""
import math, os

from make_artwork import png, mix

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "styles", "resources", "pictures")


def bar(x, y):
    # slate blue, lighter at the top, with a thin highlight and a darker foot
    t = y / 39
    c = mix((92, 108, 140), (46, 56, 82), t)
    if y == 0:
        c = mix(c, (200, 210, 230), 0.6)
    if y == 39:
        c = mix(c, (10, 14, 24), 0.6)
    return (*c, 255)


def platinum(x, y):
    # a soft platinum sheen with faint horizontal brushing
    t = y / 99
    # Light enough that the windows' blue headings (#4175BD) keep 4.5 : 1 against it.
    c = mix((255, 255, 255), (253, 253, 254), t)
    brush = 2 * math.sin(y * 1.7) * math.sin(x * 0.05 + y)
    return (*(v + brush for v in c), 255)


def main():
    os.makedirs(ROOT, exist_ok=True)
    png(os.path.join(ROOT, "NameBtnBkg.png"), 64, 40, bar)
    png(os.path.join(ROOT, "PlatnBkgNew.png"), 100, 100, platinum)


if __name__ == "__main__":
    main()
