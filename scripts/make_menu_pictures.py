#!/usr/bin/env python3
"""Draws the menu's flat pictures into assets/pictures/menu/ (RGBA PNG).

The guide arrow that the tutorial blinks, and the three frames of the start scene's splash
(a road running into a sunset, by day, dusk and night). Drawn here pixel by pixel, so they
need no licence beyond the repository's own; a rerun writes the same bytes.
Run it after changing a picture: scripts/make_menu_pictures.py
"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures", "menu")


def write_png(name, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) in 0..255 with y counted from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def arrow(x, y):
    # A right-pointing triangle, white so the image's colour tints it; edges smoothed over a pixel.
    size = 64
    cx, cy = x + 0.5, y + 0.5
    left, right, top, bottom = 10.0, 56.0, 8.0, 56.0
    mid = (top + bottom) / 2
    half = (right - cx) / (right - left) * (bottom - top) / 2
    inside = min(cx - left, half - abs(cy - mid))
    a = clamp(255 * max(0.0, min(1.0, inside + 0.5)))
    return (255, 255, 255, a)


def splash(sky_top, sky_low, sun, ground):
    width, height = 320, 180
    horizon = 110

    def pixel(x, y):
        if y < horizon:
            t = y / horizon
            r, g, b = (sky_top[i] + (sky_low[i] - sky_top[i]) * t for i in range(3))
            d = math.hypot(x - width / 2, y - (horizon - 8))
            if d < 30:
                r, g, b = sun
            return (clamp(r), clamp(g), clamp(b), 255)
        # The road narrows to the horizon; its middle line is dashed by distance.
        depth = (y - horizon) / (height - horizon)
        half = 6 + depth * 150
        off = abs(x - width / 2)
        if off < half:
            dash = int(math.log(depth + 0.02) * 5) % 2 == 0
            if off < 1 + depth * 4 and dash:
                return (240, 230, 90, 255)
            return (60, 60, 66, 255)
        return (clamp(ground[0] * (0.6 + depth * 0.4)), clamp(ground[1] * (0.6 + depth * 0.4)),
                clamp(ground[2] * (0.6 + depth * 0.4)), 255)

    return width, height, pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("GuideArrow.png", 64, 64, arrow)
    frames = [
        ("Splash1.png", (70, 130, 220), (170, 210, 250), (255, 240, 170), (90, 160, 80)),
        ("Splash2.png", (60, 40, 110), (240, 120, 80), (255, 200, 120), (70, 110, 60)),
        ("Splash3.png", (10, 12, 40), (40, 50, 100), (230, 230, 250), (30, 50, 40)),
    ]
    for name, *colours in frames:
        write_png(name, *splash(*colours))


if __name__ == "__main__":
    main()
