#!/usr/bin/env python3
"""Writes the seed inputs of the settings and old-data fuzz targets into
fuzz/corpus/settings and fuzz/corpus/olddata, laid out field by field as the
program writes and reads those files (big-endian, counted strings), and the
help pages of fuzz/corpus/html that once rendered unlike the slow re-scan.

Run it again only to change the seeds; the results are committed."""
import base64, os, struct

ROOT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus")


def u8(v): return struct.pack(">B", v)
def u16(v): return struct.pack(">H", v)
def s16(v): return struct.pack(">h", v)
def u32(v): return struct.pack(">I", v)
def f64(v): return struct.pack(">d", v)
def b(v): return u8(1 if v else 0)
def short(data): return u8(len(data)) + data
def text16(data): return s16(len(data)) + data
def text32(data): return struct.pack(">i", len(data)) + data
def counted(data): return u16(len(data)) + data


def b64lines(data):
    flat = base64.b64encode(data)
    return b"\n".join(flat[i:i + 76] for i in range(0, len(flat), 76))


def settings(version=20191, older=False, cut=None):
    fields = [
        u16(version), b(False),
        text32(b64lines("/home/teacher/.local/share/NWS/Quizzes/Biologie — Zellen/Kapitel 3.vdr2".encode())),
    ]
    if older:
        fields.append(text32(b"carried"))
    stored = (lambda s: short(base64.b64encode(s))) if version >= 20132 else (lambda s: short(s))
    fields += [
        short(b"DejaVu Sans/True/False/True/14/&c1f2e3d"), short(b"93,85,77,70"),
        stored(b""), stored(b"smtp.schule.example"), stored(b"lehrerin@schule.example"), stored(b""),
        u16(587), b(True), text16(b"carried through"),
    ]
    if older:
        fields.append(b(True))
    fields += [
        b(True), b(False), b(True), text16("Größen\tÉtude №2\tFractions".encode()), f64(1700000000.5), b(True),
        b(False), text32("α β γ D E F G H I J K L".encode()), text32(b64lines(b"/media/usb/Vendrel backups")),
        f64(86400), f64(1700100000), s16(-5), u16(20201), b(True), b(False),
    ]
    if cut is not None:
        fields = fields[:cut]
    return b"".join(fields)


def class_file():
    out = short(b"Room 4") + short(b"O'Neil 100%_") + short(b"***")
    out += s16(-1) + short(b"Smith, John") + short(b"7yQ") + short(b"Room 4") + short(b"A-1")
    out += s16(12) + short(b"Se\x87n O'Neil") + short(b"") + short(b"O'Neil 100%_") + short(b"")
    return out


def score_file(encode):
    out = b""
    for take, quiz in ((0x80000001, b"Algebra.vd9"), (2, b"Unit_1")):
        out += u32(take) + u32(12) + u32(9)
        for s in (quiz, b"Ann Lee", b"Room 4", b"3/9/24", b"8 of 10"):
            out += short(base64.b64encode(s) if encode else s)
        out += counted(b"2, 7")
    return out


def survey_file():
    return (short(b"Algebra.vd9") + u32(3) + counted(b"4\tfine") + short(b"Algebra.vd9") + u32(4) +
            counted(b""))


def write(folder, name, data):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


write("settings", "current.prefs", settings())
write("settings", "ends-after-macros.prefs", settings(cut=20))
write("settings", "scrambled-names.prefs", settings(version=20131))
write("settings", "older-layout.prefs", settings(version=20150, older=True))
write("olddata", "ClassData.vdd", class_file())
write("olddata", "ScoresData11.vdd", score_file(True))
write("olddata", "ScoresData.vdd", score_file(False))
write("olddata", "SurveyData.vdd", survey_file())
# A picture's "alt" holding an escaped "<": the placeholder's "<" is text, not a tag.
write("html", "escaped-lt-in-alt.html", b"\n<img alt=E&lt;>e>")
