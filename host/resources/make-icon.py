#!/usr/bin/env python3
"""Wraps a 48x48 32-bit PNG into an .ico file as its only, PNG-compressed image."""
import struct
import sys


def main(png_path, ico_path):
    with open(png_path, "rb") as f:
        png = f.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        sys.exit(f"{png_path}: not a PNG")
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    # Colour type 6 is RGBA: 8 bits per channel make the 32 bits the icon entry declares.
    if (width, height, depth, colour) != (48, 48, 8, 6):
        sys.exit(f"{png_path}: want 48x48 RGBA with 8 bits per channel")
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(png), 6 + 16)
    with open(ico_path, "wb") as f:
        f.write(header + entry + png)


if __name__ == "__main__":
    main(*sys.argv[1:3])
