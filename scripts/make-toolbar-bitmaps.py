#!/usr/bin/env python3
"""Draws the button pictures of the main tool bars (16 x 15 each, one strip) and the two
picture variants of the preview button, as PNG files under resources/toolbar/.

Each picture is a coloured tile (the colour tells the group: files, editing, updates, text,
boxes, borders, insertion, panels) with a short label in a 3 x 5 pixel font. Run it again after
changing a label; the PNG files are what the build embeds.
"""
import os
import struct
import zlib

FONT = {
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'E': ["111", "100", "110", "100", "111"], 'F': ["111", "100", "110", "100", "100"],
    'G': ["011", "100", "101", "101", "011"], 'H': ["101", "101", "111", "101", "101"],
    'I': ["111", "010", "010", "010", "111"], 'J': ["001", "001", "001", "101", "010"],
    'K': ["101", "101", "110", "101", "101"], 'L': ["100", "100", "100", "100", "111"],
    'M': ["101", "111", "111", "101", "101"], 'N': ["110", "101", "101", "101", "101"],
    'O': ["010", "101", "101", "101", "010"], 'P': ["110", "101", "110", "100", "100"],
    'Q': ["010", "101", "101", "110", "011"], 'R': ["110", "101", "110", "101", "101"],
    'S': ["011", "100", "010", "001", "110"], 'T': ["111", "010", "010", "010", "010"],
    'U': ["101", "101", "101", "101", "111"], 'V': ["101", "101", "101", "101", "010"],
    'W': ["101", "101", "111", "111", "101"], 'X': ["101", "101", "010", "101", "101"],
    'Y': ["101", "101", "010", "010", "010"], 'Z': ["111", "001", "010", "100", "111"],
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["110", "001", "010", "100", "111"], '3': ["110", "001", "010", "001", "110"],
    '4': ["101", "101", "111", "001", "001"], '5': ["111", "100", "110", "001", "110"],
    '6': ["011", "100", "111", "101", "111"], '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"], '9': ["111", "101", "111", "001", "110"],
    '+': ["000", "010", "111", "010", "000"], '-': ["000", "000", "111", "000", "000"],
    '<': ["001", "010", "100", "010", "001"], '>': ["100", "010", "001", "010", "100"],
    '^': ["010", "101", "000", "000", "000"], 'v': ["000", "000", "000", "101", "010"],
    '|': ["010", "010", "010", "010", "010"], '=': ["000", "111", "000", "111", "000"],
    '#': ["101", "111", "101", "111", "101"], '/': ["001", "001", "010", "100", "100"],
    '*': ["101", "010", "101", "000", "000"], '.': ["000", "000", "000", "000", "010"],
    '?': ["110", "001", "010", "000", "010"], ' ': ["000", "000", "000", "000", "000"],
}

# Group colours (tile, label).
FILE = ((0x3a, 0x6e, 0xc8), (255, 255, 255))
EDIT = ((0xe8, 0xe8, 0xf0), (0x20, 0x20, 0x60))
SYNC = ((0x2e, 0x9a, 0x4c), (255, 255, 255))
TEXT = ((0xff, 0xf4, 0xc0), (0x40, 0x30, 0x00))
BOX = ((0xd0, 0xe8, 0xff), (0x00, 0x30, 0x70))
BORDER = ((0xff, 0xe0, 0xd0), (0x80, 0x20, 0x00))
INSERT = ((0xe0, 0xd0, 0xff), (0x40, 0x10, 0x80))
PANEL = ((0xf0, 0xc0, 0xe0), (0x60, 0x00, 0x40))

# The buttons in the order of the tool-bar resource (separators left out): command, label, group.
BUTTONS = [
    (57600, "NEW", FILE), (57601, "OPN", FILE), (57603, "SAV", FILE), (57607, "PRT", FILE),
    (32860, "FND", EDIT), (57635, "CUT", EDIT), (57634, "CPY", EDIT), (57637, "PST", EDIT),
    (33222, "AT", EDIT), (33221, "ST", EDIT),
    (32905, "S+", EDIT), (32904, "S-", EDIT), (32909, "C+", EDIT), (32908, "C-", EDIT),
    (32856, "COL", TEXT), (32990, "TPL", FILE),
    (32772, "PRV", SYNC), (32935, "2D", SYNC), (32798, "ALv", SYNC), (32911, "PTv", SYNC),
    (32799, "AL^", SYNC), (32913, "PT^", SYNC), (32810, "ANL", SYNC), (32861, "CAP", SYNC),
    (32879, "CSS", SYNC), (32918, "CLR", SYNC),
    (57643, "<", EDIT), (57644, ">", EDIT), (32926, "UND", EDIT), (32927, "RED", EDIT),
    (32932, "SET", FILE), (32937, "SCR", FILE),
    (33267, "W+", BOX), (33269, "W-", BOX), (33268, "H+", BOX), (33270, "H-", BOX),
    (33271, "P+", BOX), (33272, "P-", BOX), (33273, "M+", BOX), (33311, "M-", BOX),
    (33312, "LS", BORDER), (33281, "LC", BORDER), (33282, "L+", BORDER), (33283, "L-", BORDER),
    (33284, "TS", BORDER), (33285, "TC", BORDER), (33286, "T+", BORDER), (33287, "T-", BORDER),
    (33288, "RS", BORDER), (33289, "RC", BORDER), (33320, "R+", BORDER), (33295, "R-", BORDER),
    (33297, "BS", BORDER), (33299, "BC", BORDER), (33296, "B+", BORDER), (33322, "B-", BORDER),
    (33251, "F+", TEXT), (33252, "F-", TEXT), (33262, "FN", TEXT), (33253, "B", TEXT),
    (33254, "I", TEXT), (33275, "X^", TEXT), (33276, "Xv", TEXT), (33255, "U", TEXT),
    (33256, "S", TEXT), (33257, "O", TEXT), (33258, "|<", TEXT), (33259, ">|", TEXT),
    (33260, "><", TEXT), (33261, "||", TEXT), (33290, "I+", TEXT), (33293, "I-", TEXT),
    (33263, "BLK", BOX), (33264, "INL", BOX), (33265, "FL", BOX), (33266, "FR", BOX),
    (33277, "VT", BOX), (33278, "VM", BOX), (33279, "VB", BOX),
    (33280, "AS", BORDER), (33338, "AC", BORDER), (33339, "A+", BORDER), (33340, "A-", BORDER),
    (33342, "P", INSERT), (33344, "MAP", INSERT), (33345, "FNT", INSERT), (33346, "BGM", INSERT),
    (33347, "BR", INSERT), (33348, "CTR", INSERT), (33360, "TBL", INSERT), (33349, "UL", INSERT),
    (33351, "FRM", INSERT), (33352, "BTN", INSERT), (33353, "H1", INSERT), (33361, "HR", INSERT),
    (33362, "IFR", INSERT), (33354, "IMG", INSERT), (33355, "A", INSERT), (33356, "MTA", INSERT),
    (33357, "SCR", INSERT), (33358, "SEL", INSERT), (33359, "STY", INSERT),
    (129, "TB#", INSERT), (132, "BG", TEXT), (133, "HL", TEXT), (134, "CLR", BOX),
    (135, "U*", TEXT), (136, "HL*", TEXT), (137, "BGI", TEXT), (33407, "LH", TEXT),
    (33408, "LS", TEXT), (140, "FS", TEXT), (141, "BRD", PANEL), (142, "SHD", PANEL),
    (143, "BOX", PANEL), (144, "ANM", PANEL), (145, "TSH", PANEL), (146, "TRN", PANEL),
    (147, "GR1", PANEL), (148, "GR2", PANEL), (149, "FLX", PANEL), (150, "COL", PANEL),
    (151, "GRD", PANEL),
]

W, H = 16, 15
FACE = (0xc0, 0xc0, 0xc0)  # the button face shows through here


def tile(label, colours):
    back, ink = colours
    img = [[FACE for _ in range(W)] for _ in range(H)]
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            img[y][x] = back
    for x in range(1, W - 1):
        img[1][x] = img[H - 2][x] = ink
    for y in range(1, H - 1):
        img[y][1] = img[y][W - 2] = ink
    width = 4 * len(label) - 1
    x0 = max(2, (W - width) // 2)
    y0 = (H - 5) // 2
    for i, ch in enumerate(label):
        rows = FONT.get(ch, FONT['?'])
        for dy, row in enumerate(rows):
            for dx, bit in enumerate(row):
                x = x0 + 4 * i + dx
                if bit == '1' and x < W - 2:
                    img[y0 + dy][x] = ink
    return img


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def strip(entries):
    tiles = [tile(label, colours) for _, label, colours in entries]
    return [[p for t in tiles for p in t[y]] for y in range(H)]


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "toolbar")
    write_png(os.path.join(out, "ToolBar209.png"), strip(BUTTONS))
    write_png(os.path.join(out, "Bitmap175.png"), strip([(130, "EDT", SYNC)]))
    write_png(os.path.join(out, "Bitmap176.png"), strip([(131, "BRW", SYNC)]))
