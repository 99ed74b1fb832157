#!/usr/bin/env python3
"""Writes the package's icons into packaging/icons, in the hicolor theme's layout.

Usage: scripts/make_icons.py

The icon is the web page's: two triangles of the default palette's light
magenta and light cyan on black, in a 32 x 32 box. It is written once as
scalable/apps/vgapoly.svg and once as a PNG at each size the icon theme
looks in, each pixel the average of a grid of samples inside it, so the
edges are smoothed as a renderer of the SVG would smooth them. The PNGs
are committed, so that building the package needs nothing but the tree.
"""

import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "packaging" / "icons"
BOX = 32
BACKGROUND = (0x00, 0x00, 0x00)
# Drawn in this order, the later over the earlier: (corners, colour).
TRIANGLES = [
    (((4, 27), (28, 6), (16, 29)), (0xFF, 0x55, 0xFF)),
    (((3, 4), (22, 9), (6, 20)), (0x55, 0xFF, 0xFF)),
]
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def svg():
    shapes = "".join(
        '<path d="M{} {} {} {} {} {}z" fill="#{:02x}{:02x}{:02x}"/>'.format(*a, *b, *c, *colour)
        for (a, b, c), colour in TRIANGLES
    )
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">'
        '<rect width="{0}" height="{0}" fill="#{1:02x}{2:02x}{3:02x}"/>{4}</svg>\n'
    ).format(BOX, *BACKGROUND, shapes)


def inside(point, corners):
    """Whether point lies in the triangle, its edges included, either winding."""
    (x, y), signs = point, []
    for i in range(3):
        (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 3]
        signs.append((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1))
    return all(s >= 0 for s in signs) or all(s <= 0 for s in signs)


def colour_at(point):
    colour = BACKGROUND
    for corners, fill in TRIANGLES:
        if inside(point, corners):
            colour = fill
    return colour


def pixels(size):
    # About a million samples for the largest size, more per pixel for the small.
    grid = max(4, min(16, 1024 // size))
    scale = BOX / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            total = [0, 0, 0]
            for sy in range(grid):
                for sx in range(grid):
                    sample = ((px + (sx + 0.5) / grid) * scale, (py + (sy + 0.5) / grid) * scale)
                    for i, c in enumerate(colour_at(sample)):
                        total[i] += c
            row += bytes(round(t / (grid * grid)) for t in total)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    data = zlib.compress(b"".join(b"\x00" + row for row in rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def main():
    scalable = OUT / "hicolor" / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / "vgapoly.svg").write_text(svg())
    for size in SIZES:
        folder = OUT / "hicolor" / "{0}x{0}".format(size) / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "vgapoly.png").write_bytes(png(size, pixels(size)))


if __name__ == "__main__":
    main()
