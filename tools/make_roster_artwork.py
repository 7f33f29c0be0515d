#!/usr/bin/env python3
"""Draws the names window's title ribbon into src/roster/resources/pictures.

Run it again only to change the artwork; the results are committed."""
import os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_artwork import png, mix, rounded  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "src", "roster", "resources", "pictures")


def ribbon(w, h):
    def px(x, y):
        a = rounded(x, y, w, h, 9)
        top, bottom = (92, 140, 208), (48, 86, 158)
        c = mix(top, bottom, y / (h - 1))
        # a light rim along the upper edge
        if y < 3:
            c = mix(c, (214, 228, 248), 0.5)
        return (*c, 255 * a)
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "CurStudentNew.png"), 262, 38, ribbon(262, 38))


if __name__ == "__main__":
    main()
