"""Cuts the page's web font to the characters the form can show.

subset-font.py FONT CHARACTERS OUTPUT TEXTS...

Reads the list of characters (CHARACTERS: one code point or range a line, U+XXXX or U+XXXX-YYYY,
# for a comment) and fails, naming the text, when a text the program can show has a character
not listed, or when the font has no glyph for a listed one. Each of TEXTS is a file of texts in
UTF-8, one a line, or a page's HTML (.html), whose texts are its elements' text and its fields'
values. Then writes OUTPUT: FONT with only the glyphs of those characters (and those their
shaping reaches), its outlines, hinting, kerning, line metrics and all of its names and notices
as they are, its embedded bitmaps left out (the browser draws the outlines), and a note in its
description that it has been cut so, as the font's licence asks of a changed copy.
"""

import html.parser
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def listed(path):
    chars = set()
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.match(r"U\+([0-9A-Fa-f]{4,6})(?:-([0-9A-Fa-f]{4,6}))?(\s|$)", line)
        if not m:
            sys.exit(f"{path}:{number}: not a code point or range: {line}")
        first = int(m.group(1), 16)
        last = int(m.group(2) or m.group(1), 16)
        if last < first:
            sys.exit(f"{path}:{number}: an empty range: {line}")
        chars.update(range(first, last + 1))
    return chars


class PageTexts(html.parser.HTMLParser):
    """The texts an HTML fragment shows: its elements' text and its fields' values."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts = []

    def handle_data(self, data):
        if data.strip():
            self.texts.append(data)

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "value" and value and tag in ("input", "textarea"):
                self.texts.append(value)


def shown(path):
    text = open(path, encoding="utf-8").read()
    if path.endswith(".html"):
        parser = PageTexts()
        parser.feed(text)
        parser.close()
        return parser.texts
    return text.splitlines()


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    font_path, characters, output, texts = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    chars = listed(characters)
    # The glyphs' boxes as the file has them: some differ from their outlines, and a box worked
    # out again moves such a glyph against its side bearing, by a fraction of a pixel.
    font = TTFont(font_path, recalcBBoxes=False)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if c not in cmap)
    if missing:
        sys.exit(f"{characters}: the font has no glyph for " +
                 ", ".join(f"U+{c:04X}" for c in missing))
    faults = []
    for path in texts:
        for text in shown(path):
            for c in sorted({ord(c) for c in text if ord(c) >= 0x20} - chars):
                faults.append(f"{path}: «{text}» has U+{c:04X} {chr(c)!r}, which {characters} "
                              "does not list: the web font would not have it")
    if faults:
        sys.exit("\n".join(faults))

    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.recalc_bounds = False
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(chars))
    cutter.subset(font)
    names = font["name"]
    names.setName("Wine's Tahoma, cut by the calculator's page build (fontTools' subsetter) to "
                  "the characters its form can show; otherwise unchanged", 10, 3, 1, 0x409)
    font.save(output)


if __name__ == "__main__":
    main()
