#!/usr/bin/env bash
# Rebuilds the pictures of LumoDesign: the product sign and logo bitmaps at their sizes, and the
# about box's form file with its logo and partner pictures inside.
set -euo pipefail
cd "$(dirname "$0")"

python3 - <<'PY'
import struct

BLUE, WHITE, ORANGE, GREY, DARK, LIGHT = (0x1E, 0x5A, 0xA8), (255, 255, 255), (0xF2, 0x8C, 0x28), (0xE6, 0xE6, 0xE6), (0x40, 0x40, 0x40), (0x9C, 0xC3, 0xE6)
PALETTE = [BLUE, WHITE, ORANGE, GREY, DARK, LIGHT]

def bmp4(width, height, pixel):
    """A 4-bit BMP file; pixel(x, y) gives a palette index, y = 0 at the top."""
    stride = (width * 4 + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            row[x // 2] |= pixel(x, y) << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    data = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE) + bytes(4 * (16 - len(PALETTE)))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 0, 0, 16, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette + data

def inside(x, y, size, left, top, right, bottom):
    return left * size <= x + 0.5 < right * size and top * size <= y + 0.5 < bottom * size

def sign(size):
    """A blue tile with a white L and an orange dot."""
    def pixel(x, y):
        if inside(x, y, size, 0.25, 0.2, 0.42, 0.8) or inside(x, y, size, 0.25, 0.63, 0.75, 0.8):
            return 1
        return 2 if inside(x, y, size, 0.58, 0.2, 0.75, 0.37) else 0
    return bmp4(size, size, pixel)

def components(size):
    """A blue tile with three white rows of a table and an orange first cell."""
    def pixel(x, y):
        for top in (0.2, 0.43, 0.66):
            if inside(x, y, size, 0.18, top, 0.34, top + 0.14):
                return 2 if top == 0.2 else 5
            if inside(x, y, size, 0.4, top, 0.82, top + 0.14):
                return 1
        return 0
    return bmp4(size, size, pixel)

def partner(width, height, accent):
    """A grey plate with a coloured mark and two dark bars of lettering."""
    def pixel(x, y):
        if inside(x, y, height, 0.15, 0.2, 0.85, 0.8):
            return accent
        if 1.1 * height <= x < width - 0.15 * height and (0.3 * height <= y < 0.42 * height or 0.58 * height <= y < 0.7 * height):
            return 4
        return 3
    return bmp4(width, height, pixel)

for name, size in [("", 24), ("_125", 30), ("_150", 36), ("_175", 42), ("_200", 48), ("_250", 60), ("_300", 72)]:
    open(f"VANTORSPLASHSIGN{name}.bmp", "wb").write(sign(size))
for name, size in [("_125", 40), ("_150", 48), ("_175", 56), ("_200", 64), ("_250", 80), ("_300", 96)]:
    open(f"VANTORCOMPONENTS{name}.bmp", "wb").write(components(size))

def picture_data(bitmap):
    """The Picture.Data of a form file: the class name, the file's length, the file; as hex lines."""
    data = bytes((7,)) + b"TBitmap" + struct.pack("<i", len(bitmap)) + bitmap
    text = data.hex().upper()
    return "\n".join("      " + text[i:i + 64] for i in range(0, len(text), 64))

form = open("../IDEDataDlg.dfm.in").read()
for key, bitmap in [("LOGO", components(32)), ("PARTNER1", partner(134, 64, 0)), ("PARTNER2", partner(79, 64, 2)),
                    ("PARTNER3", partner(166, 64, 5))]:
    form = form.replace("@" + key + "@", picture_data(bitmap))
open("../IDEDataDlg.dfm", "w").write(form)
PY
