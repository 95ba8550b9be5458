#!/usr/bin/python3.11
"""Writes the small BMP and PNG fixtures of the image-decoding tests (standard library only).

Every picture is asymmetric so that a row or channel swap shows. Run from this folder.
"""
import struct
import zlib

# The 3 x 2 picture, top row first, as (r, g, b).
TOP = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
BOTTOM = [(255, 255, 255), (0, 0, 0), (10, 20, 30)]
ALPHA_TOP = [255, 128, 0]
ALPHA_BOTTOM = [64, 32, 16]


def bmp(width, height, rows_bottom_up, bits, offset=54, header_size=40, compression=0, extra=b""):
    row_bytes = width * 4 if bits == 32 else (width * 3 + 3) & ~3
    data = b""
    for row in rows_bottom_up:
        line = b"".join(bytes(px) for px in row)
        data += line + b"\0" * (row_bytes - len(line))
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, len(data), 0, 0, 0, 0)
    info += extra
    info += b"\0" * (offset - 14 - len(info))
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + data


def bgr(c):
    return (c[2], c[1], c[0])


def png(width, height, colour_type, bit_depth, rows, palette=None, trns=None, interlaced=False):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    def scan(rows_of_samples):
        out = b""
        for samples in rows_of_samples:
            if bit_depth < 8:
                bits = "".join(format(s, "0%db" % bit_depth) for s in samples)
                bits += "0" * (-len(bits) % 8)
                line = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
            elif bit_depth == 16:
                line = b"".join(struct.pack(">H", s) for s in samples)
            else:
                line = bytes(samples)
            out += b"\0" + line
        return out

    per_pixel = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if interlaced:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        raw = b""
        for x0, y0, dx, dy in passes:
            sub = []
            for y in range(y0, height, dy):
                line = []
                for x in range(x0, width, dx):
                    line += rows[y][x * per_pixel:(x + 1) * per_pixel]
                if line:
                    sub.append(line)
            raw += scan(sub)
    else:
        raw = scan(rows)
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 1 if interlaced else 0)
    body = chunk(b"IHDR", ihdr)
    if palette:
        body += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        body += chunk(b"tRNS", trns)
    body += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    return b"\x89PNG\r\n\x1a\n" + body


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# BMP: 24-bit (rows padded to 12 bytes), 32-bit with alpha, 32-bit with a larger header and masks.
write("rgb24.bmp", bmp(3, 2, [[bgr(c) for c in BOTTOM], [bgr(c) for c in TOP]], 24))
rows32 = [[bgr(c) + (a,) for c, a in zip(BOTTOM, ALPHA_BOTTOM)], [bgr(c) + (a,) for c, a in zip(TOP, ALPHA_TOP)]]
write("rgba32.bmp", bmp(3, 2, rows32, 32))
masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
write("rgba32_v5.bmp", bmp(3, 2, rows32, 32, offset=138, header_size=124, compression=3, extra=masks))

# PNG: RGB, RGBA, 8-bit grey, palette with one transparent entry, 1-bit grey, 16-bit RGB, interlaced
# (opaque and with alpha).
flat = lambda row: [v for c in row for v in c]
write("rgb.png", png(3, 2, 2, 8, [flat(TOP), flat(BOTTOM)]))
write("rgba.png", png(3, 2, 6, 8, [flat(c + (a,) for c, a in zip(TOP, ALPHA_TOP)),
                                   flat(c + (a,) for c, a in zip(BOTTOM, ALPHA_BOTTOM))]))
write("grey.png", png(3, 2, 0, 8, [[0, 100, 200], [255, 50, 7]]))
write("palette.png", png(3, 2, 3, 8, [[0, 1, 2], [2, 1, 0]], palette=[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
                         trns=bytes([255, 0])))
write("grey1.png", png(10, 2, 0, 1, [[1, 0, 1, 1, 0, 0, 0, 0, 0, 1], [0] * 10]))
write("rgb16.png", png(2, 1, 2, 16, [[0xFFFF, 0x8000, 0x0000, 0x1234, 0x00FF, 0xFF00]]))
checker = [[(x * 28 + y) % 256 for x in range(9) for _ in range(3)] for y in range(9)]
write("interlaced.png", png(9, 9, 2, 8, checker, interlaced=True))
alpha_checker = [[v for x in range(9) for v in ((x * 28 + y) % 256, x * 20, y * 20, (x * 7 + y * 23) % 256)]
                 for y in range(9)]
write("interlaced_rgba.png", png(9, 9, 6, 8, alpha_checker, interlaced=True))
