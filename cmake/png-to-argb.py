#!/usr/bin/python3
"""Writes the pixels of a PNG drawing (8-bit RGBA, as rsvg-convert draws) as the program shows them: 32-bit
ARGB words, not premultiplied, in the machine's byte order, row after row, nothing else. The program then
takes a picture with a copy, where a PNG costs an inflate, a filter pass and a conversion a pixel. The resource
compiler packs the file (zstd), which unpacks several times faster than a PNG inflates.

usage: png-to-argb.py IN.png OUT.argb
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfiltered(raw, width, height, depth, channels):
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # bytes a pixel, at least one
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
            elif kind != 0:
                raise SystemExit(f"unknown row filter {kind}")
        rows.append(bytes(line))
        previous = line
    return rows


def main(source, target):
    data = open(source, "rb").read()
    if not data.startswith(SIGNATURE):
        raise SystemExit(f"{source}: not a PNG")
    parts = list(chunks(data))
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", parts[0][1])
    if (depth, colour, interlace) != (8, 6, 0):
        raise SystemExit(f"{source}: not 8-bit RGBA without interlacing")
    raw = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    words = bytearray()
    for row in unfiltered(raw, width, height, depth, 4):
        for i in range(0, len(row), 4):
            red, green, blue, alpha = row[i:i + 4]
            words += struct.pack("=I", alpha << 24 | red << 16 | green << 8 | blue)
    open(target, "wb").write(words)


if __name__ == "__main__":
    main(*sys.argv[1:3])
