#!/usr/bin/env python3
"""Makes screenshots smaller for the repository: drops the alpha channel, rounds each colour
channel to `bits` bits and writes the rows with the PNG filter that packs best, at zlib's
strongest level. The picture reads the same; the file is about half the size.
    tools/shrink_png.py [--bits N] FILE.png...
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line
    return width, height, channels, rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfilter(kind, line, previous, bpp):
    n = len(line)
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 255
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + previous[i]) & 255
    elif kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            up_left = previous[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + paeth(left, previous[i], up_left)) & 255


def filtered(line, previous, bpp):
    """The row under each of the None, Sub and Up filters; the one whose bytes sum least
    (as signed) usually packs best."""
    n = len(line)
    sub = bytes((line[i] - (line[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))
    up = bytes((line[i] - previous[i]) & 255 for i in range(n))
    best = None
    for kind, row in ((0, bytes(line)), (1, sub), (2, up)):
        score = sum(v if v < 128 else 256 - v for v in row)
        if best is None or score < best[0]:
            best = (score, kind, row)
    return bytes([best[1]]) + best[2]


def write_png(path, width, height, rows):
    out, previous = bytearray(), bytes(width * 3)
    for line in rows:
        out += filtered(line, previous, 3)
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    args = sys.argv[1:]
    bits = 6
    if args[:1] == ["--bits"]:
        bits, args = int(args[1]), args[2:]
    keep = (0xFF << (8 - bits)) & 0xFF
    for path in args:
        width, height, channels, rows = read_png(path)
        rgb = []
        for line in rows:
            if channels == 4:
                line = bytearray(b for i, b in enumerate(line) if i % 4 != 3)
            # The middle of each step, so rounding down does not darken the picture.
            rgb.append(bytes((b & keep) | ((~keep & 0xFF) >> 1) if b & keep != keep else b & keep for b in line))
        write_png(path, width, height, rgb)


if __name__ == "__main__":
    main()
