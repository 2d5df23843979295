#!/usr/bin/env python3
"""Draws the picture behind the blur-strength slider's preview strips.

A small town at dusk: crisp edges, fine window grids, stripes and bold colour,
so every step of blur strength is visibly different. Standard library only;
run it to rewrite blur_strength_preview.png next to this script.
"""
import math
import os
import random
import struct
import zlib

WIDTH, HEIGHT = 1088, 216


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def main():
    rng = random.Random(11)
    px = [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            row = px[y]
            for x in range(max(0, x0), min(WIDTH, x1)):
                row[x] = colour

    def disc(cx, cy, r, colour):
        for y in range(max(0, int(cy - r)), min(HEIGHT, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(WIDTH, int(cx + r) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    px[y][x] = colour

    # Sky: dusk gradient with a sun and its rings.
    for y in range(HEIGHT):
        c = lerp((40, 60, 140), (250, 150, 90), y / HEIGHT)
        px[y] = [c] * WIDTH
    for i, colour in enumerate([(255, 214, 120), (255, 190, 90), (255, 240, 200)]):
        disc(820, 70, 46 - i * 14, colour)
    # Distant hills.
    for x in range(WIDTH):
        h = int(130 + 18 * math.sin(x / 57.0) + 9 * math.sin(x / 13.0))
        for y in range(h, HEIGHT):
            px[y][x] = (60, 110, 90) if (x // 6 + y // 6) % 2 else (70, 125, 100)
    # Houses with window grids, doors and striped awnings.
    palette = [(230, 70, 60), (40, 150, 210), (250, 200, 50), (120, 200, 90),
               (200, 90, 180), (250, 130, 40), (90, 90, 200), (240, 240, 235)]
    x = 0
    while x < WIDTH:
        w = rng.randint(60, 120)
        if rng.random() < 0.3:
            x += rng.randint(20, 60)  # a gap: hills and sky show through
        top = rng.randint(75, 135)
        body = palette[rng.randrange(len(palette))]
        rect(x, top, x + w - 4, HEIGHT, body)
        roof = lerp(body, (30, 20, 20), 0.5)
        for k in range(18):
            rect(x + 14 - k, top - 18 + k, x + w - 18 + k, top - 17 + k, roof)
        for wy in range(top + 10, HEIGHT - 40, 22):
            for wx in range(x + 8, x + w - 16, 18):
                lit = rng.random() < 0.55
                rect(wx, wy, wx + 10, wy + 14, (255, 235, 150) if lit else (30, 40, 70))
                rect(wx + 4, wy, wx + 6, wy + 14, (20, 20, 30))
        awning = palette[rng.randrange(len(palette))]
        for s in range(x, x + w - 4):
            rect(s, HEIGHT - 40, s + 1, HEIGHT - 30, awning if (s // 5) % 2 else (250, 250, 250))
        rect(x + w // 2 - 8, HEIGHT - 26, x + w // 2 + 8, HEIGHT, (70, 40, 30))
        x += w
    # Street: dashed centre line and kerb checks.
    rect(0, HEIGHT - 6, WIDTH, HEIGHT, (50, 50, 55))
    for s in range(0, WIDTH, 16):
        rect(s, HEIGHT - 4, s + 8, HEIGHT - 2, (250, 250, 250))

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blur_strength_preview.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
