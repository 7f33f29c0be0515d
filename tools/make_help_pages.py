#!/usr/bin/env python3
"""Writes the program's help pages from the user guide.

    make_help_pages.py GUIDE IMAGES HAND_PAGES OUT

GUIDE is docs/user-guide.md. A line "<!-- help: B_02.html -->" just before a
heading gives that heading's section (down to the next heading of the same or
a higher level) to the page B_02.html; several sections marked with one page
go onto it in the guide's order. Each page is titled as its row of the help
index, in the small HTML subset the help window draws: headings, paragraphs,
bullet and numbered lists, bold and italic, commands (fenced blocks, shown
line by line in a fixed font), links to other help pages, and pictures, which
are copied from IMAGES beside the pages. HAND_PAGES holds the pages written by
hand (the FAQ); they are copied first. Everything goes into OUT, which is
emptied first.
"""

import html
import os
import re
import shutil
import sys

# The help index rows (indexCtnr::table()): page, title. A page's title must be its row's.
PAGES = {
    "A_01.html": "Getting Started",
    "A_02.html": "Adding Questions",
    "A_03.html": "Quiz Parameters",
    "A_04.html": "Question Points",
    "A_05.html": "Pics_Movies_Sound",
    "A_06.html": "Printing Quizzes",
    "A_08.html": "Importing",
    "B_01.html": "Getting Started",
    "B_02.html": "Taking the Quiz",
    "B_03.html": "Speaking the Quiz",
    "B_04.html": "The Results",
    "B_05.html": "Downloading Tests",
    "B_06.html": "Practice Mode",
    "C_01.html": "Creating Classes",
    "C_03.html": "Preferences",
    "D_01.html": "See Scores By Test",
    "D_02.html": "See Scores By Student",
    "D_03.html": "Essays",
    "E_01.html": "The Help Menu",
    "E_02.html": "System Requirements",
    "E_03.html": "Required Folders",
    "E_05.html": "Installation",
}
GROUPS = {
    "A": "Creating/Editing Quizzes",
    "B": "Taking A Quiz",
    "C": "Administration",
    "D": "Working With Scores",
    "E": "Additional Information",
}
MARKER = re.compile(r"^<!--\s*help:\s*(\S+)\s*-->\s*$")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*$")
IMAGE = re.compile(r"!\[([^\]]*)\]\(([^)\s]+)\)")
LINK = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")
FENCE = re.compile(r"^(\s*)```")
NUMBERED = re.compile(r"^\d+\.\s")


def fail(message):
    sys.exit("make_help_pages: " + message)


def slug(title):
    """The anchor a Markdown viewer gives a heading."""
    s = re.sub(r"[^\w\- ]", "", title.lower())
    return s.replace(" ", "-")


def parse(lines):
    """The guide's headings (level, title, first line, end line) and the pages marked on them."""
    headings = []
    marks = {}
    pending = []
    fence = False
    for n, line in enumerate(lines):
        if FENCE.match(line):
            fence = not fence
            continue
        if fence:
            continue
        m = MARKER.match(line)
        if m:
            if m.group(1) not in PAGES:
                fail("line %d: %s is no page of the help index" % (n + 1, m.group(1)))
            pending.append(m.group(1))
            continue
        h = HEADING.match(line)
        if h:
            headings.append([len(h.group(1)), h.group(2), n, len(lines)])
            for page in pending:
                marks.setdefault(page, []).append(len(headings) - 1)
            pending = []
        elif pending and line.strip():
            fail("line %d: a help marker must stand just before a heading" % (n + 1))
    for i, h in enumerate(headings):
        for later in headings[i + 1:]:
            if later[0] <= h[0]:
                h[3] = later[2]
                break
    return headings, marks


class Writer:
    def __init__(self, headings, marks, images, out):
        self.images = images
        self.out = out
        self.used_images = set()
        # Each heading's anchor names the page of the innermost marked section holding it.
        self.page_of = {}
        owners = sorted((headings[i][2], headings[i][3], page) for page, v in marks.items() for i in v)
        for h in headings:
            holding = [o for o in owners if o[0] <= h[2] < o[1]]
            if holding:
                self.page_of[slug(h[1])] = holding[-1][2]

    def inline(self, text, page):
        # A "<" of the text is escaped, and the help window shows "&lt;" as "<".
        parts = []
        pos = 0
        for m in LINK.finditer(text):
            parts.append(self.styled(text[pos:m.start()]))
            label, target = m.group(1), m.group(2)
            anchor = target.split("#", 1)[1] if "#" in target else ""
            other = self.page_of.get(anchor)
            if other and other != page and (target.startswith("#") or target.startswith("user-guide.md")):
                parts.append('<a href="%s">%s</a>' % (other, self.styled(label)))
            else:
                # Outside addresses and the page's own sections stay plain text:
                # the help links only to its own pages.
                parts.append(self.styled(label))
            pos = m.end()
        parts.append(self.styled(text[pos:]))
        return "".join(parts)

    @staticmethod
    def styled(text):
        # A Markdown escape ("\\*") stands for the character itself.
        t = html.escape(text, quote=False).replace("\\*", "\x00")
        t = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", t)
        t = re.sub(r"(?<![\w*])\*(?!\s)(.+?)(?<!\s)\*(?![\w*])", r"<i>\1</i>", t)
        t = re.sub(r"`([^`]+)`", r"<i>\1</i>", t)
        return t.replace("\x00", "*")

    def picture(self, alt, src):
        name = os.path.basename(src)
        path = os.path.join(self.images, name)
        if not os.path.isfile(path):
            # The pictures are made from the built windows: before their first
            # run the pages go without them.
            print("make_help_pages: no picture %s yet; tools/make_guide_screenshots makes it" % name,
                  file=sys.stderr)
            return ""
        self.used_images.add(name)
        # The renderer splits a tag at blanks: the description keeps its words
        # together with no-break spaces.
        words = html.escape(alt, quote=False).replace('"', "").split()
        return '<p><img src="%s" alt="%s"></p>' % (name, "&nbsp;".join(words))

    def blocks(self, lines, page, top_level):
        out = []
        i = 0
        while i < len(lines):
            line = lines[i]
            if not line.strip() or MARKER.match(line):
                i += 1
                continue
            h = HEADING.match(line)
            if h:
                level = min(3, max(2, len(h.group(1)) - top_level + 2))
                out.append("<h%d>%s</h%d>" % (level, self.inline(h.group(2), page), level))
                i += 1
                continue
            image = IMAGE.fullmatch(line.strip())
            if image:
                picture = self.picture(image.group(1), image.group(2))
                if picture:
                    out.append(picture)
                i += 1
                continue
            fence = FENCE.match(line)
            if fence:
                # A command block keeps its lines, each on a line of its own.
                indent = len(fence.group(1))
                code = []
                i += 1
                while i < len(lines) and not FENCE.match(lines[i]):
                    code.append(lines[i][indent:] if not lines[i][:indent].strip() else lines[i].strip())
                    i += 1
                i += 1
                shown = "<br>".join(html.escape(c, quote=False) for c in code)
                out.append('<p><font face="monospace">%s</font></p>' % shown)
                continue
            if line.startswith("- "):
                items = []
                while i < len(lines) and (lines[i].startswith("- ") or lines[i].startswith("  ")) and lines[i].strip():
                    if lines[i].startswith("- "):
                        items.append(lines[i][2:].strip())
                    else:
                        items[-1] += " " + lines[i].strip()
                    i += 1
                out.append("<ul>")
                out.extend("<li>%s" % self.inline(item, page) for item in items)
                out.append("</ul>")
                continue
            # A paragraph, or one step of a numbered list, with its number first.
            para = []
            while i < len(lines) and lines[i].strip() and not HEADING.match(lines[i]) \
                    and not lines[i].startswith("- ") and not MARKER.match(lines[i]) \
                    and not FENCE.match(lines[i]) and not (para and NUMBERED.match(lines[i])):
                para.append(lines[i].strip())
                i += 1
            out.append("<p>%s</p>" % self.inline(" ".join(para), page))
        return out

    def page(self, name, sections):
        title = PAGES[name]
        body = []
        for n, (level, heading, lines) in enumerate(sections):
            if n > 0:
                body.append("<h2>%s</h2>" % self.inline(heading, name))
            body.extend(self.blocks(lines, name, level))
        text = [
            "<html>",
            "<head><title>%s</title></head>" % title,
            '<body bgcolor="#FFFFFF" text="#1E1E1E" link="#4175BD">',
            '<font size="-2" color="#4175BD">Vendrel Help: %s</font>' % GROUPS[name[0]],
            "<h1>%s</h1>" % title,
        ]
        text.extend(body)
        text += ["</body>", "</html>", ""]
        with open(os.path.join(self.out, name), "w", encoding="utf-8") as f:
            f.write("\n".join(text))


def main():
    if len(sys.argv) != 5:
        fail("usage: make_help_pages.py GUIDE IMAGES HAND_PAGES OUT")
    guide, images, hand, out = sys.argv[1:]
    with open(guide, encoding="utf-8") as f:
        lines = f.read().splitlines()
    headings, marks = parse(lines)
    missing = sorted(set(PAGES) - set(marks))
    if missing:
        fail("no section of the guide is marked for " + ", ".join(missing))
    if os.path.isdir(out):
        shutil.rmtree(out)
    shutil.copytree(hand, out)
    writer = Writer(headings, marks, images, out)
    for name in sorted(marks):
        sections = []
        for i in marks[name]:
            level, title, start, end = headings[i]
            # A sub-section marked for another page is that page's, not this one's.
            body = []
            skip_until = -1
            for n in range(start + 1, end):
                if n < skip_until:
                    continue
                for j, h in enumerate(headings):
                    if h[2] == n and any(j in v for p, v in marks.items() if p != name):
                        skip_until = h[3]
                if n >= skip_until:
                    body.append(lines[n])
            sections.append([level, title, body])
        writer.page(name, sections)
    for name in sorted(writer.used_images):
        shutil.copyfile(os.path.join(images, name), os.path.join(out, name))


if __name__ == "__main__":
    main()
