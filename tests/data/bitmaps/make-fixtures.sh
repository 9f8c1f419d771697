#!/usr/bin/env bash
# Rebuilds the BMP and PNG files that an independent writer made: Python's struct and zlib
# modules, byte by byte.
set -euo pipefail
cd "$(dirname "$0")"

python3 - <<'PY'
import struct

def bmp(name, width, height, bits, rows, palette=(), top_down=False, masks=None):
    """rows: top row first, each a bytes object of packed pixels (without padding)."""
    stride = (width * bits + 31) // 32 * 4
    data = b"".join(r.ljust(stride, b"\0") for r in (rows if top_down else reversed(rows)))
    extra = struct.pack("<3I", *masks) if masks else b""
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(extra) + len(pal)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                       3 if masks else 0, len(data), 0, 0, len(palette) if len(palette) < (1 << bits) else 0, 0)
    with open(name, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + extra + pal + data)

def bgr(*colours):
    return b"".join(bytes((b, g, r)) for r, g, b in colours)

bmp("rgb24.bmp", 3, 2, 24, [bgr((255, 0, 0), (0, 255, 0), (0, 0, 255)),
                            bgr((255, 255, 255), (0, 0, 0), (0x12, 0x34, 0x56))])
bmp("palette8.bmp", 2, 2, 8, [bytes((0, 1)), bytes((2, 0))], palette=[(10, 20, 30), (40, 50, 60), (70, 80, 90)])
bmp("mono1.bmp", 10, 1, 1, [bytes((0b10110000, 0b01000000))], palette=[(0, 0, 0), (255, 255, 255)])
bmp("topdown32.bmp", 2, 2, 32, [bytes((1, 2, 3, 255, 4, 5, 6, 128)), bytes((7, 8, 9, 0, 10, 11, 12, 64))],
    top_down=True, masks=(0x00FF0000, 0x0000FF00, 0x000000FF))

import zlib

def png(name, width, height, colour_type, rows):
    """rows: top row first, each the bytes of one row's samples (8 bits each)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

png("rgba.png", 3, 2, 6, [bytes((255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0)),
                          bytes((0x12, 0x34, 0x56, 255, 255, 255, 255, 255, 0, 0, 0, 255))])
png("gray.png", 2, 1, 0, [bytes((0, 200))])
PY
