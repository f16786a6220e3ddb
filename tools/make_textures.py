#!/usr/bin/env python3
"""Writes the generated textures that are not animal coats: content/textures/Ground.png,
the ground's detail (grey, about 0.8 bright, repeating seamlessly), laid over the land's
own colours, and the riding controls' icons in content/textures/icons/<Name>.png (white on
transparent, tinted by the button).

Every random choice comes from a stream with a fixed seed, so running this again writes
the same bytes.

    python3 tools/make_textures.py [content folder]
"""

import math
import os
import random
import struct
import sys
import zlib

TAU = 2 * math.pi


def png(width, height, rows, alpha=False):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    colour = 6 if alpha else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def clamp01(x):
    return max(0.0, min(1.0, x))


# ---------------------------------------------------------------------------- ground


def periodic_noise(rng, size, period):
    """Value noise on a lattice of period x period that wraps round the image's edges."""
    lattice = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(x, y):
        gx, gy = x * period / size, y * period / size
        i, j = int(gx), int(gy)
        u, v = gx - i, gy - j
        u, v = u * u * (3 - 2 * u), v * v * (3 - 2 * v)
        a = lattice[j % period][i % period]
        b = lattice[j % period][(i + 1) % period]
        c = lattice[(j + 1) % period][i % period]
        d = lattice[(j + 1) % period][(i + 1) % period]
        return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v
    return at


def ground_texture(size=128):
    rng = random.Random("ground")
    broad = periodic_noise(rng, size, 4)
    mid = periodic_noise(rng, size, 12)
    fine = periodic_noise(rng, size, 40)
    # Short strokes, as grass blades seen from above, each leaning its own way.
    strokes = [[0.0] * size for _ in range(size)]
    for _ in range(900):
        x, y = rng.random() * size, rng.random() * size
        angle = rng.random() * TAU
        length = 2 + rng.random() * 4
        shade = rng.random() * 0.5 - 0.25
        for k in range(int(length * 2)):
            px = int(x + math.cos(angle) * k * 0.5) % size
            py = int(y + math.sin(angle) * k * 0.5) % size
            strokes[py][px] = shade
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            n = 0.45 * broad(x, y) + 0.35 * mid(x, y) + 0.2 * fine(x, y)
            v = 0.8 + 0.22 * (n - 0.5) + 0.12 * strokes[y][x] + (rng.random() - 0.5) * 0.05
            # A touch warmer where darker, so the grass reads as blades and earth.
            r, g, b = v * 1.02, v, v * 0.94
            row += [int(round(clamp01(c) * 255)) for c in (r, g, b)]
        rows.append(row)
    return png(size, size, rows)


# ---------------------------------------------------------------------------- icons


def dist_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp01(((px - ax) * dx + (py - ay) * dy) / max(dx * dx + dy * dy, 1e-9))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_polygon(px, py, points):
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


class Icon:
    """A picture in a unit square (0,0 top left), made of strokes, discs, rings and filled
    polygons; drawn white with soft edges."""

    def __init__(self):
        self.parts = []

    def line(self, points, width):
        for a, b in zip(points, points[1:]):
            self.parts.append(("line", a, b, width))
        return self

    def disc(self, centre, radius):
        self.parts.append(("disc", centre, radius))
        return self

    def ring(self, centre, radius, width):
        self.parts.append(("ring", centre, radius, width))
        return self

    def polygon(self, points):
        self.parts.append(("poly", points))
        return self

    def coverage(self, x, y, pixel):
        best = 0.0
        for part in self.parts:
            if part[0] == "line":
                d = dist_segment(x, y, *part[1], *part[2]) - part[3] / 2
            elif part[0] == "disc":
                d = math.hypot(x - part[1][0], y - part[1][1]) - part[2]
            elif part[0] == "ring":
                d = abs(math.hypot(x - part[1][0], y - part[1][1]) - part[2]) - part[3] / 2
            else:
                pts = part[1]
                edge = min(dist_segment(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
                d = -edge if inside_polygon(x, y, pts) else edge
            best = max(best, clamp01(0.5 - d / pixel))
            if best >= 1:
                break
        return best


def icon_png(icon, size=64):
    rows = []
    pixel = 1.0 / size
    for j in range(size):
        row = []
        for i in range(size):
            # Four samples a pixel for smooth edges.
            a = sum(icon.coverage((i + sx) / size, (j + sy) / size, pixel) for sx in (0.25, 0.75)
                    for sy in (0.25, 0.75)) / 4
            row += [255, 255, 255, int(round(a * 255))]
        rows.append(row)
    return png(size, size, rows, alpha=True)


def icons():
    w = 0.09
    out = {}
    # Jump: an arrow leaping up over a bar.
    out["Jump"] = (Icon().line([(0.2, 0.82), (0.8, 0.82)], w)
                   .line([(0.5, 0.68), (0.5, 0.3)], w)
                   .polygon([(0.5, 0.12), (0.72, 0.38), (0.28, 0.38)]))
    # Attack: a blade.
    out["Attack"] = (Icon().polygon([(0.78, 0.14), (0.86, 0.22), (0.42, 0.66), (0.34, 0.58)])
                     .line([(0.24, 0.56), (0.44, 0.76)], w)
                     .line([(0.36, 0.66), (0.18, 0.84)], w * 1.1))
    # Speed: chevrons forward.
    out["Speed"] = (Icon().line([(0.2, 0.25), (0.45, 0.5), (0.2, 0.75)], w * 1.2)
                    .line([(0.5, 0.25), (0.75, 0.5), (0.5, 0.75)], w * 1.2))
    # Action: a hand's tap: a disc with a ring round it.
    out["Action"] = Icon().disc((0.5, 0.5), 0.16).ring((0.5, 0.5), 0.32, w * 0.8)
    # Call: a horn with sound waves.
    out["Call"] = (Icon().polygon([(0.15, 0.42), (0.3, 0.42), (0.5, 0.25), (0.5, 0.75), (0.3, 0.58), (0.15, 0.58)])
                   .line([(0.62, 0.38), (0.67, 0.5), (0.62, 0.62)], w * 0.7)
                   .line([(0.72, 0.28), (0.81, 0.5), (0.72, 0.72)], w * 0.7))
    # Weapon: a bow and arrow.
    bow = [(0.3 + 0.42 * math.sin(a), 0.5 - 0.4 * math.cos(a)) for a in [k * math.pi / 12 for k in range(13)]]
    out["Weapon"] = (Icon().line([(0.3 + 0.32 * math.sin(math.pi * k / 12), 0.5 - 0.38 * math.cos(math.pi * k / 12))
                                  for k in range(13)], w * 0.8)
                     .line([(0.3, 0.12), (0.3, 0.88)], w * 0.35)
                     .line([(0.22, 0.5), (0.8, 0.5)], w * 0.6)
                     .polygon([(0.9, 0.5), (0.76, 0.42), (0.76, 0.58)]))
    del bow
    # Aim: cross hairs.
    out["Aim"] = (Icon().ring((0.5, 0.5), 0.28, w * 0.7)
                  .line([(0.5, 0.08), (0.5, 0.32)], w * 0.7).line([(0.5, 0.68), (0.5, 0.92)], w * 0.7)
                  .line([(0.08, 0.5), (0.32, 0.5)], w * 0.7).line([(0.68, 0.5), (0.92, 0.5)], w * 0.7)
                  .disc((0.5, 0.5), 0.05))
    # Mount: a saddle seen from the side, an arrow up onto it.
    out["Mount"] = (Icon().polygon([(0.15, 0.62), (0.3, 0.5), (0.7, 0.5), (0.85, 0.62), (0.8, 0.72), (0.2, 0.72)])
                    .line([(0.5, 0.42), (0.5, 0.18)], w)
                    .polygon([(0.5, 0.06), (0.66, 0.24), (0.34, 0.24)]))
    # Dismount: the arrow down off it.
    out["Dismount"] = (Icon().polygon([(0.15, 0.3), (0.3, 0.18), (0.7, 0.18), (0.85, 0.3), (0.8, 0.4), (0.2, 0.4)])
                       .line([(0.5, 0.48), (0.5, 0.76)], w)
                       .polygon([(0.5, 0.94), (0.66, 0.74), (0.34, 0.74)]))
    return out


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    textures = os.path.join(content, "textures")
    icon_dir = os.path.join(textures, "icons")
    os.makedirs(icon_dir, exist_ok=True)
    total = 0
    data = ground_texture()
    with open(os.path.join(textures, "Ground.png"), "wb") as f:
        f.write(data)
    total += len(data)
    for name, icon in icons().items():
        data = icon_png(icon)
        with open(os.path.join(icon_dir, name + ".png"), "wb") as f:
            f.write(data)
        total += len(data)
    print("total %d bytes" % total)


if __name__ == "__main__":
    main()
