"""Pixels of a PNG file for the tests: 8-bit RGB or RGBA, not interlaced (what the toolkit's
snapshots are), decoded with zlib alone, as a numpy array of shape (height, width, channels)."""

import struct
import zlib

import numpy


def _unfilter(kind, line, previous, bpp):
    """One row with its filter undone. None, Sub and Up (what large plain areas are written with)
    are undone with numpy; Average and Paeth pixel by pixel."""
    if kind == 0:
        return bytearray(line)
    if kind == 1:  # each byte adds the one a pixel to its left: a running sum per channel
        sums = numpy.cumsum(numpy.frombuffer(line, numpy.uint8).reshape(-1, bpp), axis=0, dtype=numpy.uint64)
        return bytearray((sums & 0xFF).astype(numpy.uint8).tobytes())
    if kind == 2:
        return bytearray(numpy.add(numpy.frombuffer(line, numpy.uint8), numpy.frombuffer(previous, numpy.uint8),
                                   dtype=numpy.uint8).tobytes())
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - bpp] if i >= bpp else 0
        up = previous[i]
        corner = previous[i - bpp] if i >= bpp else 0
        if kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            out[i] = (out[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
    return out


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        previous = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, bpp)
        rows.append(bytes(previous))
    return numpy.frombuffer(b"".join(rows), dtype=numpy.uint8).reshape(height, width, bpp)
