#!/usr/bin/env python3
"""Draws the question panel parts' own pictures into src/panels/resources.

Run it again only to change the artwork; the results are committed."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
import make_artwork  # noqa: E402  (its PNG writer)

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "panels", "resources", "pictures")


def png(name, w, h, pixel):
    make_artwork.png(os.path.join(ROOT, name + ".png"), w, h, pixel)


def blend(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def film(x, y):
    # a strip of film with sprocket holes and a play triangle
    c = (40, 40, 48)
    if 8 <= x < 56 and (x % 8) in (2, 3, 4, 5) and (4 <= y < 8 or 56 <= y < 60):
        c = (235, 235, 235)
    if 12 <= y < 52 and 4 <= x < 60:
        c = blend((92, 150, 220), (36, 82, 170), (y - 12) / 40)
        u, v = x + 0.5 - 26, y + 0.5 - 32
        if 0 <= u <= 18 and abs(v) <= (18 - u) * 0.62:
            c = (255, 255, 255)
    return (*c, 255)


def green(x, y):
    t = y / 149
    c = blend((70, 140, 92), (24, 82, 48), t)
    c = blend(c, (255, 255, 255), 0.08 * math.sin(x / 199 * math.pi))
    return (*c, 255)


def platinum(x, y):
    c = blend((238, 240, 243), (200, 204, 210), y / 59)
    return (*c, 255)


def arrow_down(left):
    def px(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        a = max(0.0, min(1.0, 15.5 - d))
        c = blend((40, 92, 170), (14, 48, 120), y / 31)
        u = (31 - x) if left else x
        if 10 <= u + 0.5 <= 23 and abs(y + 0.5 - 16) <= (23 - (u + 0.5)) * 8 / 13:
            c = (214, 226, 244)
        return (*c, 255 * a)
    return px


def cross(colour):
    # two thick, rounded diagonal strokes: a wrong answer that was given
    def px(x, y):
        u, v = x + 0.5 - 32, y + 0.5 - 32
        d = min(abs(u - v), abs(u + v)) / math.sqrt(2)
        a = max(0.0, min(1.0, 5.5 - d)) if max(abs(u), abs(v)) <= 22 else 0.0
        return (*colour, 255 * a)
    return px


def sound_button(top, bottom, glyph):
    # a round button with a soft rim and a white glyph: play (a triangle) or stop (a square)
    def px(x, y):
        u, v = x + 0.5 - 32, y + 0.5 - 32
        d = math.hypot(u, v)
        a = max(0.0, min(1.0, 30.5 - d))
        c = blend(top, bottom, (y - 2) / 60)
        if d > 27:
            c = blend(c, (20, 30, 40), 0.35)
        if glyph == "play":
            inside = -9 <= u <= 14 and abs(v) <= (14 - u) * 0.6
        else:
            inside = max(abs(u), abs(v)) <= 11
        if inside:
            c = (255, 255, 255)
        return (*c, 255 * a)
    return px


def main():
    os.makedirs(ROOT, exist_ok=True)
    # the cross of a several-answer question, orange beside the red one of the others
    png("Ans", 64, 64, cross((232, 140, 16)))
    png("movie2", 64, 64, film)
    png("CustomGreenBkg", 200, 150, green)
    png("PlatnBkgNew", 110, 60, platinum)
    png("L_arrowPressed", 32, 32, arrow_down(True))
    png("R_arrowPressed", 32, 32, arrow_down(False))
    # the choice panel's sound button: ready to play, and playing
    png("play2", 64, 64, sound_button((96, 186, 120), (28, 112, 60), "play"))
    png("stop2", 64, 64, sound_button((236, 120, 96), (170, 40, 32), "stop"))


if __name__ == "__main__":
    main()
