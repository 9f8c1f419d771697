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

# The palette icons: PNG images with transparency at 16, 24, 32 and 128 pixels, drawn from shapes
# in a unit square and smoothed by sampling each pixel 4 x 4 times.
python3 - <<'PY'
import math, struct, zlib

BLUE, LIGHT, ORANGE, GREY, PALE, WHITE, DARK = (0x1E, 0x5A, 0xA8), (0x9C, 0xC3, 0xE6), (0xF2, 0x8C, 0x28), \
    (0x78, 0x78, 0x78), (0xD0, 0xD0, 0xD0), (0xFF, 0xFF, 0xFF), (0x40, 0x40, 0x40)

def png(size, layers):
    """An RGBA PNG file; layers are (test(x, y), colour) pairs in a unit square, the last on top."""
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = a = 0
            for sy in range(4):
                for sx in range(4):
                    x, y = (px + (sx + 0.5) / 4) / size, (py + (sy + 0.5) / 4) / size
                    for test, colour in reversed(layers):
                        if test(x, y):
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                            break
            row += bytes((r // a, g // a, b // a, a * 255 // 16) if a else (0, 0, 0, 0))
        rows.append(bytes(row))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")

def box(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom

def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1

def cylinder(left, right, top, bottom, body, lid):
    """A database drum: a body with a rounded bottom, a lid, and a band around its middle."""
    cx, rx, ry = (left + right) / 2, (right - left) / 2, (right - left) / 6
    def band(x, y):
        if not left <= x < right:
            return False
        arc = (top + bottom) / 2 + ry * math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))
        return abs(y - arc) < 0.035
    return [(box(left, top, right, bottom), body), (ellipse(cx, bottom, rx, ry), body), (band, lid),
            (ellipse(cx, top, rx, ry), lid)]

def table(x, y):
    return box(0.1, 0.15, 0.9, 0.85)(x, y)

def grid_line(x, y):
    return any(abs(x - c) < 0.03 for c in (0.1, 0.37, 0.63, 0.9)) or any(abs(y - c) < 0.03 for c in (0.15, 0.38, 0.62, 0.85))

def arrow(x, y):
    """An arrow pointing right, into the drum of a provider."""
    return box(0.06, 0.48, 0.34, 0.62)(x, y) or (0.3 <= x < 0.52 and abs(y - 0.55) <= (0.52 - x) * 0.9)

ICONS = {
    "TLUMOCUSTOMDATA": cylinder(0.2, 0.8, 0.22, 0.78, GREY, PALE),
    "TLUMODATA": cylinder(0.2, 0.8, 0.22, 0.78, BLUE, LIGHT) + [(ellipse(0.5, 0.22, 0.12, 0.04), ORANGE)],
    "TLUMODATASET": [(table, WHITE), (box(0.1, 0.15, 0.9, 0.38), BLUE), (lambda x, y: table(x, y) and grid_line(x, y), DARK)],
    "TLUMOCUSTOMDATALIST": [layer for top in (0.18, 0.43, 0.68) for layer in
                            ((box(0.12, top, 0.3, top + 0.16), ORANGE), (box(0.38, top, 0.88, top + 0.16), BLUE))],
    "TLUMOCUSTOMDATAPROVIDER": cylinder(0.5, 0.92, 0.3, 0.78, BLUE, LIGHT) + [(arrow, ORANGE)],
}
for name, layers in ICONS.items():
    for suffix, size in (("", 24), ("16", 16), ("32", 32), ("128", 128)):
        open(f"{name}{suffix}_PNG.png", "wb").write(png(size, layers))
PY
