#!/usr/bin/env python3
"""Cuts the icon font down to the glyphs the app names in look/MaterialIcon.h.

    subset-icon-font.py <MaterialIcon.h> <full font> <output font>

The app bundles only these glyphs, so loading the font at start costs little.
"""
import re
import subprocess
import sys


def main() -> int:
    header, font, output = sys.argv[1:4]
    with open(header, encoding="utf-8") as f:
        codepoints = sorted(set(re.findall(r"=\s*0x([0-9a-fA-F]{4,5})\b", f.read())))
    if not codepoints:
        print(f"no glyphs found in {header}", file=sys.stderr)
        return 1
    return subprocess.call([
        "pyftsubset", font,
        "--unicodes=" + ",".join("U+" + c.upper() for c in codepoints),
        "--output-file=" + output,
        "--no-hinting", "--layout-features=", "--name-IDs=*",
    ])


if __name__ == "__main__":
    sys.exit(main())
