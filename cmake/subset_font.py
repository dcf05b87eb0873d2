#!/usr/bin/python3
"""Cuts a font down to a few code points and gives the result its own family name.

Usage: subset_font.py SOURCE OUTPUT FAMILY CODEPOINT...   (code points in hex, e.g. 30C4)
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    source, output, family = argv[1], argv[2], argv[3]
    codepoints = [int(code, 16) for code in argv[4:]]

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)

    missing = [code for code in codepoints if code not in font.getBestCmap()]
    if missing:
        sys.exit("%s lacks %s" % (source, ", ".join("U+%04X" % code for code in missing)))

    # A changed font goes by a name of its own (family, full name, PostScript name); the
    # copyright and licence records stay.
    names = font["name"]
    postscript = family.replace(" ", "")
    for record in names.names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID == 3:
            record.string = postscript + "-Regular"
        elif record.nameID == 6:
            record.string = postscript
    font.save(output)


if __name__ == "__main__":
    main(sys.argv)
