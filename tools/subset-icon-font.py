#!/usr/bin/env python3
"""Cuts the icon fonts down to the glyphs the app names in look/MaterialIcon.h.

    subset-icon-font.py <MaterialIcon.h> <filled font> <outlined font> <output folder>

The header names the filled set's glyphs by their codepoint and the outlined set's by
0x10000 plus theirs. The app bundles only these glyphs, as MaterialIcons-Regular.ttf and
MaterialIconsOutlined-Regular.ttf, so loading them at start costs little.
"""
import os
import re
import subprocess
import sys

OUTLINED = 0x10000


def subset(font, codepoints, output):
    # pyftsubset leaves out a codepoint the font lacks without a word.
    cmap = subprocess.run(["ttx", "-q", "-t", "cmap", "-o", "-", font], capture_output=True, text=True, check=True).stdout
    present = {int(code, 16) for code in re.findall(r'<map code="0x([0-9a-fA-F]+)"', cmap)}
    missing = sorted(set(codepoints) - present)
    if missing:
        print(f"{font} has no glyph for " + ", ".join("U+%04X" % c for c in missing), file=sys.stderr)
        return 1
    return subprocess.call([
        "pyftsubset", font,
        "--unicodes=" + ",".join("U+%04X" % c for c in codepoints),
        "--output-file=" + output,
        "--flavor=",
        "--no-hinting", "--layout-features=", "--name-IDs=*",
    ])


def main() -> int:
    header, filled, outlined, folder = sys.argv[1:5]
    with open(header, encoding="utf-8") as f:
        values = sorted({int(v, 16) for v in re.findall(r"^\s+\w+\s*=\s*0x([0-9a-fA-F]{4,5}),", f.read(), re.M)})
    regular = [v for v in values if v < OUTLINED]
    outline = [v - OUTLINED for v in values if v >= OUTLINED]
    if not regular or not outline:
        print(f"{header} names no glyph of one of the two sets", file=sys.stderr)
        return 1
    os.makedirs(folder, exist_ok=True)
    return (subset(filled, regular, os.path.join(folder, "MaterialIcons-Regular.ttf"))
            or subset(outlined, outline, os.path.join(folder, "MaterialIconsOutlined-Regular.ttf")))


if __name__ == "__main__":
    sys.exit(main())
