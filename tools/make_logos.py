#!/usr/bin/env python3
"""Draws the main menu's title logos, one per language, as PNG files in content/textures.

Standard library only, and deterministic: running it again writes the same bytes. The letters
are a small block font scaled up, on a sunset band, so the files stay a few kilobytes.
"""
import pathlib
import struct
import zlib

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}
TITLES = {"en": "WILD RIDE", "fr": "BALADE SAUVAGE", "de": "WILDER RITT"}
WIDTH, HEIGHT, SCALE = 512, 128, 5


def draw(title):
    pixels = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        # Sunset band: orange at the top to deep red below, with transparent rounded ends.
        row = []
        for x in range(WIDTH):
            edge = min(x, WIDTH - 1 - x)
            alpha = 255 if edge > 12 else int(255 * edge / 12)
            row.append([int(250 - 60 * t), int(160 - 110 * t), int(40 + 20 * t), alpha])
        pixels.append(row)
    glyph_w = 6 * SCALE
    text_w = len(title) * glyph_w - SCALE
    scale = SCALE if text_w <= WIDTH - 40 else SCALE * (WIDTH - 40) / text_w
    step = 6 * scale
    x0 = (WIDTH - (len(title) * step - scale)) / 2
    y0 = (HEIGHT - 7 * scale) / 2
    for i, ch in enumerate(title):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                left = int(x0 + i * step + gx * scale)
                top = int(y0 + gy * scale)
                for yy in range(top, int(top + scale)):
                    for xx in range(left, int(left + scale)):
                        # A dark outline offset below-right, then the cream letter.
                        if yy + 3 < HEIGHT and xx + 3 < WIDTH:
                            pixels[yy + 3][xx + 3][:3] = [70, 25, 10]
                for yy in range(top, int(top + scale)):
                    for xx in range(left, int(left + scale)):
                        pixels[yy][xx][:3] = [255, 244, 214]
    return pixels


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "content" / "textures"
    out.mkdir(parents=True, exist_ok=True)
    for language, title in TITLES.items():
        (out / f"logo_{language}.png").write_bytes(png(draw(title)))


if __name__ == "__main__":
    main()
