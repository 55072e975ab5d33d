#!/usr/bin/env python3
"""Draws the welcome dialog's banner (bitmap 131) as launcher/res/Bitmap131.png: 170 x 250
pixels, the size of the banner's place (85 x 143 dialog units of the dialog's 10 pt font at
96 dpi). A blue gradient with a page of coloured source lines and a pair of angle brackets,
drawn with four-by-four samples a pixel. Run it again after changing a shape; the PNG file is
what the build embeds.
"""
import os
import struct
import zlib

W, H = 170, 250
S = 4  # samples a side


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def in_round_rect(x, y, left, top, right, bottom, r):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half * half


TOP, BOTTOM = (0x16, 0x3d, 0x78), (0x5b, 0x9b, 0xd5)
PAGE = (0xfb, 0xfc, 0xff)
FOLD = (0xc9, 0xd8, 0xec)
EDGE = (0x0e, 0x2a, 0x55)
BRACKETS = (0xff, 0xff, 0xff)

# The page: its box, the folded corner, and the source lines on it (x0, x1, y, colour).
PAGE_BOX = (38, 54, 132, 172)
FOLD_SIZE = 22
LINES = [
    (50, 100, 82, (0xd0, 0x3a, 0x3a)), (58, 118, 94, (0x2f, 0x5f, 0xc4)), (58, 108, 106, (0x2f, 0x9a, 0x4c)),
    (66, 120, 118, (0x2f, 0x5f, 0xc4)), (58, 96, 130, (0xe0, 0x8a, 0x1c)), (50, 112, 142, (0xd0, 0x3a, 0x3a)),
    (50, 88, 154, (0x2f, 0x5f, 0xc4)),
]
# The angle brackets below the page: "<", "/" and ">".
STROKES = [
    ((62, 196), (46, 208)), ((46, 208), (62, 220)),
    ((92, 192), (78, 224)),
    ((108, 196), (124, 208)), ((124, 208), (108, 220)),
]


def colour_at(x, y):
    base = mix(TOP, BOTTOM, y / H)
    # A soft light band across the top left.
    band = max(0.0, 1.0 - abs((x + y) - 90) / 60.0) * 0.18
    base = mix(base, (255, 255, 255), band)
    left, top, right, bottom = PAGE_BOX
    # The page's shadow.
    if in_round_rect(x - 4, y - 5, left, top, right, bottom, 6):
        base = mix(base, EDGE, 0.35)
    if in_round_rect(x, y, left, top, right, bottom, 6):
        # The folded corner is cut off the page's top right.
        if x - (right - FOLD_SIZE) > y - top:
            return base
        if x > right - FOLD_SIZE and y < top + FOLD_SIZE:
            return FOLD
        for x0, x1, ly, c in LINES:
            if x0 <= x <= x1 and ly - 3 <= y <= ly + 3:
                return c
        return PAGE
    for (ax, ay), (bx, by) in STROKES:
        if near_segment(x, y, ax, ay, bx, by, 3.2):
            return BRACKETS
    return base


def main():
    rows = []
    for py in range(H):
        row = bytearray([0])
        for px in range(W):
            total = [0, 0, 0]
            for sy in range(S):
                for sx in range(S):
                    c = colour_at(px + (sx + 0.5) / S, py + (sy + 0.5) / S)
                    total[0] += c[0]
                    total[1] += c[1]
                    total[2] += c[2]
            n = S * S
            row += bytes([total[0] // n, total[1] // n, total[2] // n, 255])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Bitmap131.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
