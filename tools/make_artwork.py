#!/usr/bin/env python3
"""Draws the program's own pictures and sound cues into src/platform/resources.

Run it again only to change the artwork; the results are committed."""
import math, os, struct, wave, zlib, random

ROOT = os.path.join(os.path.dirname(__file__), "..", "src", "platform", "resources")


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def rounded(x, y, w, h, r):
    """Coverage (0..1) of a rounded rectangle at pixel centre."""
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return max(0.0, min(1.0, r - d + 0.5))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def icon(x, y):
    a = rounded(x, y, 128, 128, 26)
    base = mix((58, 128, 214), (24, 64, 150), y / 127)
    # a white check mark: the program is about right answers
    d = min(seg_dist(x, y, 30, 66, 54, 92), seg_dist(x, y, 54, 92, 100, 36))
    ink = max(0.0, min(1.0, 9.5 - d))
    c = mix(base, (255, 255, 255), ink)
    return (*c, 255 * a)


def triangle_distance(px, py, pts):
    """Signed distance from a pixel centre to a triangle: negative inside."""
    d = min(seg_dist(px, py, *pts[i], *pts[(i + 1) % 3]) for i in range(3))
    def side(a, b):
        return (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])
    s = [side(pts[i], pts[(i + 1) % 3]) for i in range(3)]
    inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return -d if inside else d


def caution_icon(x, y):
    # an amber warning sign with a dark exclamation mark: something went wrong
    px, py = x + 0.5, y + 0.5
    r = 12
    sd = triangle_distance(px, py, [(64, 20), (112, 104), (16, 104)])
    a = max(0.0, min(1.0, r - sd + 0.5))
    c = mix((255, 208, 64), (236, 150, 24), y / 127)
    rim = max(0.0, min(1.0, sd - (r - 3.5) + 0.5))
    c = mix(c, (168, 96, 12), rim)
    ink = (48, 32, 8)
    stem = seg_dist(px, py, 64, 48, 64, 80) - 6.5
    dot = math.hypot(px - 64, py - 96) - 7.5
    c = mix(c, ink, max(0.0, min(1.0, 0.5 - min(stem, dot))))
    return (*c, 255 * a)


def background(h):
    def px(x, y):
        t = y / (h - 1)
        c = mix((250, 247, 238), (232, 226, 210), t)
        if y < 4:
            c = mix((214, 170, 60), c, y / 4)
        return (*c, 255)
    return px


def button(top, bottom, edge):
    def px(x, y):
        a = rounded(x, y, 120, 29, 8)
        c = mix(top, bottom, y / 28)
        if a < 1.0 or y in (0, 28):
            c = mix(c, edge, 0.5)
        return (*c, 255 * a)
    return px


def arrow(left):
    def px(x, y):
        # a blue disc with a white triangle pointing left or right
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        a = max(0.0, min(1.0, 15.5 - d))
        c = mix((96, 160, 236), (30, 90, 190), y / 31)
        u = (31 - x) if left else x
        # triangle: tip at u = 23, base at u = 10, half height 8
        inside = 10 <= u + 0.5 <= 23 and abs(y + 0.5 - 16) <= (23 - (u + 0.5)) * 8 / 13
        if inside:
            c = (255, 255, 255)
        return (*c, 255 * a)
    return px


def check_box(ticked):
    def px(x, y):
        a = rounded(x, y, 22, 22, 4)
        inner = rounded(x - 2, y - 2, 18, 18, 3) if 2 <= x < 20 and 2 <= y < 20 else 0.0
        edge = (90, 110, 140)
        face = mix((255, 255, 255), (226, 232, 242), y / 21)
        c = mix(edge, face, inner)
        if ticked:
            d = min(seg_dist(x, y, 5, 11, 9, 16), seg_dist(x, y, 9, 16, 17, 5))
            c = mix(c, (20, 120, 40), max(0.0, min(1.0, 2.2 - d)))
        return (*c, 255 * a)
    return px


def note_icon(x, y):
    # a round blue note sign with a white "i"
    d = math.hypot(x + 0.5 - 32, y + 0.5 - 33)
    a = max(0.0, min(1.0, 30.5 - d))
    c = mix((90, 150, 230), (24, 70, 160), y / 65)
    dot = math.hypot(x + 0.5 - 32, y + 0.5 - 17)
    stem = 27 <= x + 0.5 <= 37 and 25 <= y + 0.5 <= 50
    if dot <= 5 or stem:
        c = (255, 255, 255)
    return (*c, 255 * a)


def plus_minus(x, y):
    band = y // 22
    yy = y % 22
    top, bottom, ink = [((252, 252, 252), (222, 222, 222), (60, 60, 60)),
                        ((190, 200, 214), (160, 172, 190), (20, 20, 20)),
                        ((240, 240, 240), (232, 232, 232), (180, 180, 180))][band]
    c = mix(top, bottom, yy / 21)
    edge = (150, 150, 150) if band != 2 else (205, 205, 205)
    if x in (0, 44) or yy in (0, 21) or x == 22:
        c = edge
    # a plus in the left half, a minus in the right half
    if (6 <= x <= 16 and 10 <= yy <= 11) or (10.5 <= x + 0.5 <= 12.5 and 6 <= yy <= 15):
        c = ink
    if 28 <= x <= 38 and 10 <= yy <= 11:
        c = ink
    return (*c, 255)


def tone(path, seconds, sample):
    rate = 22050
    n = int(rate * seconds)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(n):
            v = sample(i / rate, i / n)
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32000))
        w.writeframes(bytes(frames))


def main():
    pics = os.path.join(ROOT, "pictures")
    snds = os.path.join(ROOT, "sounds")
    os.makedirs(pics, exist_ok=True)
    os.makedirs(snds, exist_ok=True)
    png(os.path.join(pics, "icon_128.png"), 128, 128, icon)
    png(os.path.join(pics, "caution_128.png"), 128, 128, caution_icon)
    png(os.path.join(pics, "cautionBkg4.png"), 62, 20, background(20))
    png(os.path.join(pics, "cautionBkg5.png"), 62, 40, background(40))
    png(os.path.join(pics, "newActBtn.png"), 120, 29, button((96, 160, 236), (40, 100, 200), (20, 60, 140)))
    png(os.path.join(pics, "newCancelBtn.png"), 120, 29, button((250, 250, 250), (214, 214, 214), (140, 140, 140)))
    png(os.path.join(pics, "StartBtn2.png"), 120, 29, button((70, 78, 96), (30, 34, 46), (12, 14, 20)))
    png(os.path.join(pics, "L_arrow.png"), 32, 32, arrow(True))
    png(os.path.join(pics, "R_arrow.png"), 32, 32, arrow(False))
    png(os.path.join(pics, "boxWithCheck.png"), 22, 22, check_box(True))
    png(os.path.join(pics, "boxNoCheck.png"), 22, 22, check_box(False))
    png(os.path.join(pics, "msgBoxIcon.png"), 64, 66, note_icon)
    png(os.path.join(pics, "plusminuspic.png"), 45, 66, plus_minus)
    tone(os.path.join(snds, "beep.wav"), 0.16,
         lambda t, f: 0.5 * math.sin(2 * math.pi * 880 * t) * min(1.0, f * 20) * (1 - f))
    tone(os.path.join(snds, "btnClick.wav"), 0.03,
         lambda t, f: 0.6 * math.sin(2 * math.pi * 2200 * t) * (1 - f) ** 3)
    rnd = random.Random(7)
    state = [0.0]
    def slam(t, f):
        state[0] = 0.85 * state[0] + 0.15 * rnd.uniform(-1, 1)
        return 3.0 * state[0] * (1 - f) ** 4 + 0.4 * math.sin(2 * math.pi * 70 * t) * (1 - f) ** 2
    tone(os.path.join(snds, "DoorSlam.wav"), 0.45, slam)


if __name__ == "__main__":
    main()
