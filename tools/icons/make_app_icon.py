#!/usr/bin/env python3
"""Draws the game's app icon (a rounded lawn tile with mown stripes and a little red mower) and
writes it as an RGBA PNG. Pure Python, so it runs anywhere the repository does:

    python3 tools/icons/make_app_icon.py [assets/ui/privacy/AppIcon.png]

The picture is ours; re-run the script after changing it and commit the PNG."""

import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges

LIGHT = (126, 201, 84)
DARK = (74, 158, 62)
RIM = (46, 110, 44)
RED = (214, 62, 48)
RED_DARK = (150, 36, 30)
WHEEL = (40, 40, 44)
HANDLE = (60, 60, 66)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The colour at a point of the 0..1 square, or None outside the tile."""
    if not inside_rounded(x, y, 0.02, 0.02, 0.98, 0.98, 0.2):
        return None
    if not inside_rounded(x, y, 0.06, 0.06, 0.94, 0.94, 0.17):
        return RIM
    # The mower: a body, a grass box behind it and two wheels, with its handle up to the left.
    if (x - 0.36) ** 2 + (y - 0.74) ** 2 <= 0.075 ** 2 or (x - 0.66) ** 2 + (y - 0.74) ** 2 <= 0.075 ** 2:
        return WHEEL
    if inside_rounded(x, y, 0.26, 0.52, 0.76, 0.72, 0.06):
        return RED if y < 0.66 else RED_DARK
    # Handle: a thick line from the body's left end up and back.
    hx0, hy0, hx1, hy1 = 0.30, 0.55, 0.14, 0.26
    t = max(0.0, min(1.0, ((x - hx0) * (hx1 - hx0) + (y - hy0) * (hy1 - hy0)) / ((hx1 - hx0) ** 2 + (hy1 - hy0) ** 2)))
    if (x - (hx0 + t * (hx1 - hx0))) ** 2 + (y - (hy0 + t * (hy1 - hy0))) ** 2 <= 0.028 ** 2:
        return HANDLE
    # Mown stripes: cut bands behind the mower, long grass ahead of it.
    band = int(x * 6) % 2
    return LIGHT if band == 0 else DARK


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / SIZE, (py + (sy + 0.5) / SAMPLES) / SIZE)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1.0
            n = SAMPLES * SAMPLES
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "ui", "privacy", "AppIcon.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png(render()))
    print(out)


if __name__ == "__main__":
    main()
