#!/usr/bin/env python3
"""Makes Redodiraduv.icns, the macOS bundle's icon, from redodiraduv.svg.

Renders the drawing at the sizes Finder and the Dock use (rsvg-convert, from
Debian's librsvg2-bin or Homebrew's librsvg) and packs the PNGs into an icns
file: "icns" and the file's length, then one entry per size, each a type, its
length and the PNG. Run it again after changing the drawing:

    python3 packaging/make_icns.py
"""

import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
# icns entry types whose data is a PNG of that many pixels square.
SIZES = {b"icp4": 16, b"icp5": 32, b"ic07": 128, b"ic08": 256, b"ic09": 512, b"ic10": 1024}


def main():
    svg = os.path.join(HERE, "redodiraduv.svg")
    entries = b""
    for kind, size in SIZES.items():
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg],
                             capture_output=True, check=True).stdout
        entries += kind + struct.pack(">I", 8 + len(png)) + png
    with open(os.path.join(HERE, "Redodiraduv.icns"), "wb") as f:
        f.write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)


if __name__ == "__main__":
    main()
