#!/usr/bin/env python3
"""Paints the menu picture that the game downloads from its own services (the radio panel's
banner: a road running into a sunset under a red line) and writes it to
assets/media/pictures/RadioBanner.png. Pure Python (zlib and struct), no image library, and no
randomness, so a run writes the same bytes again: scripts/make_radio_picture.py
"""

import math
import os
import struct
import zlib

WIDTH, HEIGHT = 480, 200
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "media", "pictures",
                   "RadioBanner.png")
HORIZON = 0.58  # of the height, from the top


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sky(y):
    top, middle, low = (0.10, 0.08, 0.25), (0.75, 0.25, 0.35), (1.00, 0.62, 0.30)
    t = y / (HORIZON * HEIGHT)
    return mix(top, middle, t * 2) if t < 0.5 else mix(middle, low, (t - 0.5) * 2)


def pixel(x, y):
    cx, horizon = WIDTH / 2, HORIZON * HEIGHT
    if y < horizon:
        colour = sky(y)
        # The sun: a disc sitting on the horizon, cut by dark bands near its foot.
        d = math.hypot(x - cx, y - horizon + 4)
        if d < 52 and not (y > horizon - 24 and int(y) % 7 < 2):
            colour = mix((1.0, 0.85, 0.35), (1.0, 0.45, 0.30), (y - (horizon - 52)) / 56)
        return colour
    depth = (y - horizon) / (HEIGHT - horizon)  # 0 at the horizon, 1 at the bottom
    half_road = 6 + depth * 170
    if abs(x - cx) < half_road:
        colour = mix((0.18, 0.16, 0.22), (0.10, 0.10, 0.12), depth)
        # The centre line, in dashes that lengthen towards the viewer.
        if abs(x - cx) < 1 + depth * 4 and math.sin(1 / (depth + 0.05) * 9) > 0:
            colour = (0.95, 0.90, 0.70)
        # The red lines along both edges.
        if half_road - abs(x - cx) < 1 + depth * 5:
            colour = (0.90, 0.08, 0.10)
        return colour
    # The ground on either side, with a grid that recedes to the horizon.
    colour = mix((0.20, 0.05, 0.25), (0.05, 0.02, 0.08), depth)
    if math.sin(1 / (depth + 0.05) * 9) > 0.96 or int(x - cx) % 48 == 0:
        colour = mix(colour, (0.85, 0.20, 0.55), 0.6)
    return colour


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            row.extend(int(round(c * 255)) for c in pixel(x + 0.5, y + 0.5))
        rows.append(row)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
