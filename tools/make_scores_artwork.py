#!/usr/bin/env python3
"""Draws the score windows' tab faces into src/scores/resources.

The window writes each tab's caption over its face. Run it again only to
change the artwork; the results are committed."""
import os, sys

sys.path.insert(0, os.path.dirname(__file__))
import make_artwork  # noqa: E402  (its PNG writer and shapes)

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "scores", "resources", "pictures")
W, H = 200, 34


def tab(chosen, hue):
    top, bottom = ((255, 255, 255), hue) if chosen else ((214, 214, 218), (176, 176, 184))
    edge = (60, 60, 90) if chosen else (120, 120, 130)

    def pixel(x, y):
        # a rounded top with a frame; the bottom runs on into the panel below
        outer = make_artwork.rounded(x, y, W, H + 8, 8)
        if outer <= 0:
            return (0, 0, 0, 0)
        inner = make_artwork.rounded(x - 1.5, y - 1.5, W - 3, H + 8, 6.5)
        c = make_artwork.mix(edge, make_artwork.mix(top, bottom, y / (H - 1)), inner)
        if not chosen and y == H - 1:
            c = edge
        return (*[int(v) for v in c], int(255 * outer))

    return pixel


def main():
    os.makedirs(ROOT, exist_ok=True)
    blue, green = (170, 200, 245), (180, 225, 190)
    for name, chosen, hue in (("TestDataSel", True, blue), ("TestDataUnsel", False, blue),
                              ("ClassDataSel", True, green), ("ClassDataUnsel", False, green)):
        make_artwork.png(os.path.join(ROOT, name + ".png"), W, H, tab(chosen, hue))


if __name__ == "__main__":
    main()
