#!/usr/bin/env python3
"""Writes the animals' models to content/models/<Kind>.glb, their young's to
content/models/<Kind>Young.glb (a bigger head, shorter legs, neck and muzzle, a rounder
body; the same skeleton, clips and coat), and their coats to content/textures/<Kind>.png.

Each model is a skinned glTF 2.0 mesh over a small skeleton with the clips the game plays
(Idle, Walk, Trot, Run, Jump, Eat, Drink, Swim, Attack, Hit, Death). Bodies are built from
closed tubes and ellipsoids sized from the kit's body table (kept in step with
kit/animal/AnimalTemplates.cpp: a test compares the models' bounds with it), feet at the
origin, head towards +z. Every random choice comes from a stream seeded by the kind's
name, so running this again writes the same bytes. An artist's model with the same joint
and clip names can replace any file.

    python3 tools/make_models.py [content folder]
"""

import json
import math
import os
import random
import struct
import sys
import zlib

TAU = 2 * math.pi
FPS = 12

# Kind: body width, height, length, leg length, neck length, head size (metres), as the kit
# has them.
KINDS = {
    "Horse1": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
    "Gazelle": (0.35, 0.4, 0.9, 0.6, 0.35, 0.25),
    "Gorilla": (0.9, 1.0, 0.8, 0.5, 0.0, 0.45),
    "Cougar": (0.4, 0.45, 1.2, 0.45, 0.1, 0.3),
    "Leopard": (0.4, 0.45, 1.2, 0.5, 0.1, 0.3),
    "Buffalo": (1.0, 1.0, 2.2, 0.7, 0.0, 0.6),
    "SingleHorseCart": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
    "Tiger": (0.55, 0.6, 1.7, 0.6, 0.1, 0.4),
    "Giraffe": (0.8, 0.9, 1.6, 1.8, 2.0, 0.4),
    "Zebra": (0.6, 0.7, 1.6, 0.9, 0.6, 0.4),
    "Hyena": (0.4, 0.5, 1.1, 0.55, 0.2, 0.3),
    "Elephant": (1.8, 1.8, 3.2, 1.4, 0.0, 1.0),
    "Crocodile": (0.6, 0.35, 2.6, 0.25, 0.0, 0.35),
    "Lion": (0.6, 0.65, 1.7, 0.6, 0.15, 0.5),
    "Lioness": (0.5, 0.55, 1.5, 0.6, 0.15, 0.38),
    "Spider": (0.35, 0.25, 0.4, 0.15, 0.0, 0.15),
    "Rhino": (1.2, 1.2, 2.6, 0.7, 0.0, 0.7),
    "Horse2": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
    "Horse3": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
    "Horse4": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
    "Horse5": (0.7, 0.8, 1.8, 1.0, 0.7, 0.45),
}

# Coat colours (sRGB 0..1): main, belly, dark parts (mane, hooves, markings).
COATS = {
    "Horse1": ((0.45, 0.27, 0.13), (0.5, 0.32, 0.18), (0.08, 0.06, 0.05)),
    "Horse2": ((0.1, 0.09, 0.09), (0.14, 0.12, 0.12), (0.04, 0.04, 0.04)),
    "Horse3": ((0.9, 0.89, 0.85), (0.95, 0.94, 0.9), (0.6, 0.58, 0.55)),
    "Horse4": ((0.62, 0.3, 0.1), (0.7, 0.38, 0.16), (0.5, 0.22, 0.07)),
    "Horse5": ((0.55, 0.55, 0.56), (0.72, 0.72, 0.72), (0.2, 0.2, 0.21)),
    "SingleHorseCart": ((0.5, 0.35, 0.2), (0.56, 0.4, 0.25), (0.12, 0.08, 0.06)),
    "Zebra": ((0.95, 0.95, 0.93), (0.97, 0.97, 0.95), (0.05, 0.05, 0.05)),
    "Gazelle": ((0.78, 0.55, 0.3), (0.96, 0.94, 0.9), (0.2, 0.13, 0.08)),
    "Giraffe": ((0.93, 0.8, 0.55), (0.95, 0.88, 0.7), (0.55, 0.3, 0.12)),
    "Elephant": ((0.5, 0.49, 0.48), (0.46, 0.45, 0.44), (0.35, 0.34, 0.33)),
    "Rhino": ((0.52, 0.5, 0.47), (0.48, 0.46, 0.43), (0.32, 0.3, 0.28)),
    "Buffalo": ((0.18, 0.15, 0.13), (0.22, 0.18, 0.15), (0.08, 0.07, 0.06)),
    "Lion": ((0.82, 0.62, 0.33), (0.9, 0.78, 0.55), (0.45, 0.25, 0.1)),
    "Lioness": ((0.85, 0.68, 0.42), (0.93, 0.84, 0.65), (0.35, 0.22, 0.12)),
    "Tiger": ((0.92, 0.48, 0.1), (0.97, 0.95, 0.9), (0.05, 0.04, 0.03)),
    "Leopard": ((0.88, 0.7, 0.35), (0.96, 0.92, 0.8), (0.08, 0.06, 0.04)),
    "Cougar": ((0.72, 0.56, 0.38), (0.9, 0.84, 0.74), (0.3, 0.22, 0.15)),
    "Hyena": ((0.66, 0.56, 0.4), (0.72, 0.64, 0.5), (0.18, 0.14, 0.1)),
    "Gorilla": ((0.13, 0.13, 0.14), (0.2, 0.2, 0.22), (0.3, 0.28, 0.27)),
    "Crocodile": ((0.28, 0.36, 0.16), (0.7, 0.68, 0.45), (0.14, 0.2, 0.08)),
    "Spider": ((0.12, 0.1, 0.09), (0.16, 0.13, 0.1), (0.75, 0.1, 0.05)),
}

IVORY = (0.93, 0.9, 0.8)
HORN = (0.22, 0.2, 0.18)
HOOF = (0.12, 0.1, 0.09)
WOOD = (0.55, 0.4, 0.25)
EYE = (0.03, 0.03, 0.03)

TEX_W, TEX_H = 128, 64  # left half: the body seen from the side; right half: the limbs

# ---------------------------------------------------------------------------- vectors


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return add(a, mul(sub(b, a), t))


def quat(axis, degrees):
    axis = norm(axis)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), (-q[0], -q[1], -q[2], q[3]))
    return (p[0], p[1], p[2])


IDENTITY = (0.0, 0.0, 0.0, 1.0)
X = (1.0, 0.0, 0.0)
Y = (0.0, 1.0, 0.0)
Z = (0.0, 0.0, 1.0)

# ---------------------------------------------------------------------------- mesh


class Mesh:
    """Closed parts, each skinned to up to two joints, with a colour and a coat region."""

    def __init__(self):
        self.pos, self.nrm, self.uv, self.col, self.jnt, self.wgt, self.idx = [], [], [], [], [], [], []

    def tube(self, points, radii, ring, color, weights, uv="body", seg=10, spin=0.0):
        """A closed tube through `points`; `radii` gives each ring's (side, up) radii, 0 at
        an end closes it in one vertex. `weights(i)` gives ring i's [(joint, weight)]."""
        start = len(self.pos)
        n = len(points)
        rings = []
        for i, p in enumerate(points):
            a = points[max(i - 1, 0)]
            b = points[min(i + 1, n - 1)]
            t = norm(sub(b, a))
            ref = Y if abs(t[1]) < 0.9 else Z
            side = norm(cross(ref, t))
            up = norm(cross(t, side))
            rx, ry = radii[i]
            w = weights(i)
            if rx < 1e-6 and ry < 1e-6:
                rings.append([self._vertex(p, color, w, uv, p)])
                continue
            verts = []
            for s in range(seg):
                ang = TAU * s / seg + spin
                c, sn = math.cos(ang), math.sin(ang)
                q = add(p, add(mul(side, c * rx), mul(up, sn * ry)))
                verts.append(self._vertex(q, color, w, uv, p, ang))
            rings.append(verts)
        for r in range(n - 1):
            A, B = rings[r], rings[r + 1]
            if len(A) == 1 and len(B) == 1:
                continue
            if len(A) == 1:
                for s in range(seg):
                    self.idx += [A[0], B[(s + 1) % seg], B[s]]
            elif len(B) == 1:
                for s in range(seg):
                    self.idx += [A[s], A[(s + 1) % seg], B[0]]
            else:
                for s in range(seg):
                    s1 = (s + 1) % seg
                    self.idx += [A[s], A[s1], B[s1], A[s], B[s1], B[s]]
        self._normals(start)

    def _vertex(self, p, color, weights, uv, centre, ang=0.0):
        self.pos.append(p)
        self.nrm.append((0.0, 0.0, 0.0))
        if uv == "body":  # seen from the side: z along u, height along v
            self.uv.append((0.02 + 0.46 * min(max((p[2] + 3.2) / 6.4, 0), 1), min(max(p[1] / 4.5, 0.02), 0.98)))
        elif uv == "limb":  # round the limb along u, height along v
            self.uv.append((0.52 + 0.46 * (ang % TAU) / TAU, min(max(p[1] / 4.5, 0.02), 0.98)))
        else:  # the plain white texel: the vertex colour alone
            self.uv.append((0.5, 0.995))
        self.col.append(color)
        w = sorted(weights, key=lambda jw: -jw[1])[:2]
        total = sum(x[1] for x in w)
        joints = [j for j, _ in w] + [0] * (4 - len(w))
        ws = [x / total for _, x in w] + [0.0] * (4 - len(w))
        self.jnt.append(joints)
        self.wgt.append(ws)
        return len(self.pos) - 1

    def _normals(self, start):
        acc = {}
        for t in range(0, len(self.idx), 3):
            a, b, c = self.idx[t:t + 3]
            if a < start:
                continue
            fn = cross(sub(self.pos[b], self.pos[a]), sub(self.pos[c], self.pos[a]))
            for v in (a, b, c):
                acc[v] = add(acc.get(v, (0.0, 0.0, 0.0)), fn)
        for v, n in acc.items():
            self.nrm[v] = norm(n)

    def ellipsoid(self, centre, radii, color, weights, uv="body", axis=Z, steps=7, seg=10, power=1.0):
        """An ellipsoid with `radii` (side, up, along) about `axis`; `power` < 1 squares it."""
        axis = norm(axis)
        pts, rs = [], []
        for i in range(steps + 1):
            th = math.pi * i / steps
            k = math.sin(th) ** power
            pts.append(add(centre, mul(axis, -radii[2] * math.cos(th))))
            rs.append((radii[0] * k, radii[1] * k))
        self.tube(pts, rs, None, color, lambda i: weights, uv, seg)

    def limb(self, points, r0, r1, color, weights, uv="limb", seg=8):
        """A rounded limb along `points` tapering from r0 to r1; `weights(t)` by fraction."""
        d0 = norm(sub(points[1], points[0]))
        d1 = norm(sub(points[-1], points[-2]))
        pts = [sub(points[0], mul(d0, r0 * 0.9)), sub(points[0], mul(d0, r0 * 0.55))] + list(points)
        pts += [add(points[-1], mul(d1, r1 * 0.55)), add(points[-1], mul(d1, r1 * 0.9))]
        m = len(points)
        rs = [(0, 0), (r0 * 0.8, r0 * 0.8)]
        rs += [(r0 + (r1 - r0) * i / max(m - 1, 1),) * 2 for i in range(m)]
        rs += [(r1 * 0.8, r1 * 0.8), (0, 0)]
        fr = [0, 0] + [i / max(m - 1, 1) for i in range(m)] + [1, 1]
        self.tube(pts, rs, None, color, lambda i: weights(fr[i]), uv, seg)


# ---------------------------------------------------------------------------- skeleton


class Skeleton:
    def __init__(self):
        self.names, self.parents, self.heads = [], [], []

    def joint(self, name, parent, head):
        self.names.append(name)
        self.parents.append(self.names.index(parent) if parent else -1)
        self.heads.append(head)
        return len(self.names) - 1

    def __getitem__(self, name):
        return self.names.index(name)


def one(j):
    return lambda t: [(j, 1.0)]


def span(a, b, blend_from=0.6):
    """Weights along a limb from joint a to joint b, blending over the last part."""
    def w(t):
        if t <= blend_from:
            return [(a, 1.0)]
        k = min((t - blend_from) / (1 - blend_from) * 0.5 + 0.5, 1.0) if t < 1 else 1.0
        return [(a, 1 - k), (b, k)] if k < 1 else [(b, 1.0)]
    return w


# ---------------------------------------------------------------------------- bodies


class Plan:
    """Where a quadruped's parts go, from the kit's sizes and the kind's build."""

    def __init__(self, kind, young=False):
        W, H, L, leg, neck, head = KINDS[kind]
        if young:
            # Drawn at half size, a young animal reads as young by its build: a big head on a
            # short, round barrel, short legs and neck. Kept inside the parent's bounds, so
            # the half-size young stays inside its own.
            W, H, L = W * 1.12, H * 1.12, L * 0.8
            leg, neck, head = leg * 0.78, neck * 0.75, head * 1.4
        self.kind, self.W, self.H, self.L, self.leg, self.neck, self.hs = kind, W, H, L, leg, neck, head
        self.young = young
        self.front_leg = leg
        self.hind_leg = leg
        self.leg_r = max(min(W, L) * 0.11, 0.03)
        self.tail = 0.5 * L
        self.head_len = head * 1.3
        self.neck_r = max(self.leg_r * 1.4, head * 0.3)
        self.sprawl = 0.0


def build_quadruped(kind, young=False):
    p = Plan(kind, young)
    coat, belly, dark = COATS[kind]
    horse = kind.startswith("Horse") or kind in ("Zebra", "SingleHorseCart")
    cat = kind in ("Lion", "Lioness", "Tiger", "Leopard", "Cougar")
    if kind == "Hyena":
        p.front_leg, p.hind_leg = p.leg * 1.2, p.leg * 0.8
    if kind == "Gorilla":
        p.front_leg, p.hind_leg = p.leg * 1.7, p.leg * 1.0
        p.leg_r = 0.12
    if kind == "Giraffe":
        p.front_leg, p.hind_leg = p.leg * 1.08, p.leg * 0.92
    if kind == "Gazelle":
        p.leg_r = 0.025
    if kind == "Elephant":
        p.leg_r = 0.26
    if kind in ("Rhino", "Buffalo"):
        p.leg_r = 0.13
    if kind == "Crocodile":
        p.sprawl = 0.25
        p.tail = 1.1
        p.leg_r = 0.07
    if cat:
        p.tail = 0.6 * p.L
    W, H, L = p.W, p.H, p.L
    zb, zf = -L * 0.5, L * 0.5
    hip_y = p.hind_leg + H * 0.5
    chest_y = p.front_leg + H * 0.5
    sk = Skeleton()
    root = sk.joint("Root", None, (0.0, 0.0, 0.0))
    hips = sk.joint("Hips", "Root", (0.0, hip_y, zb * 0.6))
    spine = sk.joint("Spine", "Hips", (0.0, (hip_y + chest_y) / 2, 0.0))
    chest = sk.joint("Chest", "Spine", (0.0, chest_y, zf * 0.6))
    neck_base = (0.0, chest_y + H * 0.25, zf - p.neck_r * 0.6)
    if p.neck > 0.3:
        # Long necks lean forward a little, more in horses than in the giraffe.
        lean = 0.15 if kind == "Giraffe" else 0.45
        head_at = add(neck_base, (0.0, p.neck * (1 - lean * 0.3), p.neck * lean))
    else:
        head_at = (0.0, chest_y + H * (0.12 if kind != "Crocodile" else -0.05), zf + p.hs * 0.35)
        if kind == "Gorilla":
            head_at = (0.0, chest_y + H * 0.35, zf + p.hs * 0.1)
    sk.joint("Neck", "Chest", neck_base)
    sk.joint("Head", "Neck", head_at)
    sk.joint("Tail", "Hips", (0.0, hip_y + H * 0.2, zb))
    lx = W * 0.5 - p.leg_r * 1.1 + p.sprawl
    fz = zf - max(p.leg_r * 1.5, L * 0.1)
    bz = zb + max(p.leg_r * 1.5, L * 0.1)
    legs = []
    for name, parent, z, top in (("FL", "Chest", fz, p.front_leg), ("FR", "Chest", fz, p.front_leg),
                                 ("BL", "Hips", bz, p.hind_leg), ("BR", "Hips", bz, p.hind_leg)):
        x = -lx if name.endswith("L") else lx
        up = sk.joint(name + "Upper", parent, (x, top + H * 0.2, z))
        low = sk.joint(name + "Lower", name + "Upper", (x, top * 0.48, z + (0.02 if name[0] == "F" else -0.02)))
        legs.append((up, low, x, z, top))

    m = Mesh()
    # Body: a rounded barrel, tilted when the front and hind legs differ.
    body_pts, body_rs = [], []
    steps = 10
    for i in range(steps + 1):
        s = i / steps
        th = math.pi * s
        k = math.sin(th) ** 0.55
        y = hip_y + (chest_y - hip_y) * s
        fat = 1.0
        if kind == "Gorilla":
            fat = 0.8 + 0.35 * s
        if kind == "Hyena":
            fat = 0.85 + 0.25 * s
        body_pts.append((0.0, y, zb + L * s))
        body_rs.append((W * 0.5 * k * fat, H * 0.5 * k * fat))
    body_w = lambda i: [(hips, 1.0)] if i < 3 else ([(spine, 1.0)] if i < 7 else [(chest, 1.0)])
    m.tube(body_pts, body_rs, None, coat, body_w, "body", seg=12)
    head_j, neck_j, tail_j = sk["Head"], sk["Neck"], sk["Tail"]
    if p.neck > 0.05:
        m.limb([neck_base, lerp(neck_base, head_at, 0.5), head_at], p.neck_r * 1.15, p.neck_r * 0.8, coat,
               span(neck_j, head_j, 0.75), "body", seg=10)
    # Head: a skull and a muzzle ahead of it.
    hs = p.hs
    head_dir = norm((0.0, -0.35, 1.0)) if horse or kind in ("Giraffe", "Gazelle") else Z
    if kind == "Crocodile":
        m.ellipsoid(add(head_at, (0, 0, hs * 0.3)), (hs * 0.55, hs * 0.35, hs * 0.5), coat, [(head_j, 1)])
        m.ellipsoid(add(head_at, (0, -hs * 0.08, hs * 1.4)), (hs * 0.35, hs * 0.2, hs * 1.0), coat, [(head_j, 1)])
    elif kind == "Elephant":
        m.ellipsoid(head_at, (hs * 0.45, hs * 0.5, hs * 0.45), coat, [(head_j, 1)], power=0.8)
    else:
        m.ellipsoid(head_at, (hs * 0.38, hs * 0.42, hs * 0.42), coat, [(head_j, 1)])
        ml = hs * (0.6 if horse or kind in ("Giraffe", "Gazelle") else 0.35) * (0.6 if p.young else 1.0)
        m.ellipsoid(add(head_at, mul(head_dir, hs * 0.35 + ml * 0.5)), (hs * 0.26, hs * 0.28, ml * 0.75),
                    belly if cat else coat, [(head_j, 1)], axis=head_dir)
    # Eyes, so a face reads as one.
    for sx in (-1, 1):
        m.ellipsoid(add(head_at, (sx * hs * 0.33, hs * 0.12, hs * 0.22)), (hs * 0.07,) * 3, EYE, [(head_j, 1)],
                    "plain", steps=4, seg=6)
    # Ears.
    if kind == "Elephant":
        for sx in (-1, 1):
            m.ellipsoid(add(head_at, (sx * hs * 0.55, 0.0, -hs * 0.1)), (hs * 0.06, hs * 0.55, hs * 0.45),
                        dark, [(head_j, 1)], "plain", axis=Z, steps=6, seg=10)
    elif kind not in ("Crocodile",):
        ear = hs * (0.28 if kind in ("Zebra", "Hyena") else 0.18)
        for sx in (-1, 1):
            base = add(head_at, (sx * hs * 0.22, hs * 0.35, -hs * 0.05))
            m.limb([base, add(base, (sx * ear * 0.3, ear, -ear * 0.1))], ear * 0.35, ear * 0.12, coat if not cat else dark,
                   lambda t: [(head_j, 1.0)], "plain", seg=6)
    # Kind marks.
    if kind == "Elephant":
        tip = add(head_at, (0.0, -p.front_leg * 0.85, hs * 0.55))
        trunk = [add(head_at, (0, -hs * 0.05, hs * 0.35)), add(head_at, (0, -hs * 0.45, hs * 0.6)),
                 add(head_at, (0, -hs * 0.95, hs * 0.62)), tip]
        m.limb(trunk, hs * 0.2, hs * 0.09, coat, lambda t: [(head_j, 1.0)], "limb")
        for sx in (-1, 1):
            b = add(head_at, (sx * hs * 0.22, -hs * 0.3, hs * 0.3))
            m.limb([b, add(b, (sx * 0.05, -hs * 0.45, hs * 0.35)), add(b, (sx * 0.08, -hs * 0.45, hs * 0.7))],
                   hs * 0.07, hs * 0.025, IVORY, lambda t: [(head_j, 1.0)], "plain", seg=6)
    if kind == "Rhino":
        for k, (dz, h) in enumerate(((0.75, 0.55), (0.45, 0.3))):
            b = add(head_at, (0, hs * 0.1, hs * dz))
            m.limb([b, add(b, (0, hs * h, hs * 0.1))], hs * (0.16 - 0.05 * k), 0.01, HORN,
                   lambda t: [(head_j, 1.0)], "plain", seg=6)
    if kind == "Buffalo":
        for sx in (-1, 1):
            b = add(head_at, (sx * hs * 0.2, hs * 0.35, 0))
            m.limb([b, add(b, (sx * hs * 0.45, hs * 0.05, -hs * 0.05)), add(b, (sx * hs * 0.8, hs * 0.35, -hs * 0.1)),
                    add(b, (sx * hs * 0.8, hs * 0.65, -hs * 0.2))], hs * 0.13, 0.015, HORN,
                   lambda t: [(head_j, 1.0)], "plain", seg=6)
        m.ellipsoid((0.0, chest_y + H * 0.35, zf * 0.45), (W * 0.32, H * 0.3, L * 0.2), coat, [(chest, 1)])
    if kind == "Gazelle":
        hn = 0.35 if p.young else 1.0  # a young gazelle's horns are only buds
        for sx in (-1, 1):
            b = add(head_at, (sx * hs * 0.12, hs * 0.35, 0))
            m.limb([b, add(b, (sx * hs * 0.2, hs * 0.8 * hn, -hs * 0.35 * hn)),
                    add(b, (sx * hs * 0.1, hs * 1.5 * hn, -hs * 0.3 * hn))],
                   hs * 0.08, 0.006, HORN, lambda t: [(head_j, 1.0)], "plain", seg=5)
    if kind == "Giraffe":
        for sx in (-1, 1):
            b = add(head_at, (sx * hs * 0.15, hs * 0.35, -hs * 0.05))
            m.limb([b, add(b, (0, hs * 0.45, -hs * 0.05))], hs * 0.07, hs * 0.08, dark,
                   lambda t: [(head_j, 1.0)], "plain", seg=5)
    if kind == "Lion":
        mane_c = add(neck_base, mul(sub(head_at, neck_base), 0.6))
        m.ellipsoid(add(mane_c, (0, 0.02, -hs * 0.1)), (hs * 0.85, hs * 0.85, hs * 0.7), dark,
                    [(neck_j, 0.5), (head_j, 0.5)], "plain", steps=8, seg=12)
    if horse or kind == "Giraffe":
        # A mane along the top of the neck.
        mane_col = dark if kind != "Zebra" else (0.15, 0.15, 0.15)
        top0 = add(neck_base, (0, p.neck_r * 0.9, -p.neck_r * 0.3))
        top1 = add(head_at, (0, hs * 0.35, -hs * 0.35))
        m.limb([top0, lerp(top0, top1, 0.5), top1], p.neck_r * 0.3, p.neck_r * 0.25, mane_col,
               span(neck_j, head_j, 0.75), "plain", seg=6)
    if kind == "Gorilla":
        m.ellipsoid((0.0, chest_y + H * 0.1, zf * 0.4), (W * 0.52, H * 0.5, L * 0.4), coat, [(chest, 1)])
    # Tail.
    if kind == "Crocodile":
        pts = [(0.0, hip_y, zb + 0.1), (0.0, hip_y - 0.05, zb - p.tail * 0.4), (0.0, hip_y - 0.1, zb - p.tail * 0.8),
               (0.0, 0.12, zb - p.tail)]
        m.limb(pts, H * 0.38, 0.03, coat, lambda t: [(tail_j, 1.0)], "body", seg=8)
    elif kind not in ("Gorilla",):
        t0 = (0.0, hip_y + H * 0.2, zb + 0.02)
        droop = 0.75 if horse else 0.55
        t1 = add(t0, (0.0, -p.tail * droop * 0.5, -p.tail * 0.35))
        t2 = add(t0, (0.0, -p.tail * droop, -p.tail * (0.45 if horse else 0.6)))
        r0 = max(p.leg_r * (0.9 if horse else 0.4), 0.02)
        m.limb([t0, t1, t2], r0, r0 * (1.3 if horse else 0.5), dark if horse else coat,
               lambda t: [(tail_j, 1.0)], "plain" if horse else "limb", seg=6)
        if kind in ("Lion", "Lioness", "Buffalo", "Zebra", "Elephant"):
            m.ellipsoid(t2, (r0 * 1.4,) * 3, dark, [(tail_j, 1)], "plain", steps=4, seg=6)
    # Legs: upper and lower parts bending at the knee, a hoof or paw at the foot.
    for up, low, x, z, top in legs:
        hip = sk.heads[up]
        knee = sk.heads[low]
        foot = (x + (p.sprawl * 0.6 if x > 0 else -p.sprawl * 0.6), p.leg_r * 0.8, knee[2])
        r = p.leg_r
        m.limb([hip, knee], r * 1.5, r * 1.05, coat, span(up, low, 0.85), "limb")
        m.limb([knee, foot], r * 1.05, r * 0.85, coat, lambda t: [(low, 1.0)], "limb")
        foot_c = HOOF if horse or kind in ("Buffalo", "Gazelle", "Giraffe") else (dark if kind == "Gorilla" else coat)
        m.ellipsoid((foot[0], r * 0.75, foot[2] + r * 0.2), (r * 1.05, r * 0.75, r * 1.2), foot_c, [(low, 1)],
                    "plain", steps=5, seg=8)
    if kind == "SingleHorseCart":
        cart_z = zb - 0.5 - L * 0.5
        cy = p.leg * 0.8
        m.tube([(0, cy, cart_z - L * 0.5), (0, cy, cart_z - L * 0.5 + 0.01), (0, cy, cart_z + L * 0.5 - 0.01),
                (0, cy, cart_z + L * 0.5)], [(0, 0), (W * 1.0, H * 0.5), (W * 1.0, H * 0.5), (0, 0)], None, WOOD,
               lambda i: [(root, 1.0)], "plain", seg=4, spin=math.pi / 4)
        for sx in (-1, 1):
            cx = sx * (W * 1.5 + 0.1)
            m.tube([(cx - 0.08, p.leg * 0.5, cart_z), (cx - 0.075, p.leg * 0.5, cart_z), (cx + 0.075, p.leg * 0.5, cart_z),
                    (cx + 0.08, p.leg * 0.5, cart_z)], [(0, 0), (p.leg * 0.5,) * 2, (p.leg * 0.5,) * 2, (0, 0)], None,
                   WOOD, lambda i: [(root, 1.0)], "plain", seg=14)
        for sx in (-1, 1):
            m.limb([(sx * W * 0.45, chest_y, zf * 0.4), (sx * W * 0.6, cy + H * 0.2, cart_z + L * 0.5)], 0.03, 0.03,
                   WOOD, lambda t: [(root, 1.0)], "plain", seg=5)
    return sk, m, p


def build_spider(kind, young=False):
    W, H, L, leg, _, head = KINDS[kind]
    if young:  # a rounder body on shorter legs, as the other kinds' young
        H, leg = H * 1.15, leg * 0.8
    coat, belly, mark = COATS[kind]
    sk = Skeleton()
    root = sk.joint("Root", None, (0, 0, 0))
    body_y = leg + H * 0.5
    hips = sk.joint("Hips", "Root", (0, body_y, 0))
    sk.joint("Spine", "Hips", (0, body_y, 0.02))
    sk.joint("Chest", "Spine", (0, body_y, L * 0.25))
    sk.joint("Neck", "Chest", (0, body_y, L * 0.4))
    head_j = sk.joint("Head", "Neck", (0, body_y, L * 0.45))
    tail = sk.joint("Tail", "Hips", (0, body_y, -L * 0.2))
    m = Mesh()
    m.ellipsoid((0, body_y + H * 0.1, -L * 0.25), (W * 0.5, H * 0.5, L * 0.32), coat, [(tail, 1)])
    m.ellipsoid((0, body_y + H * 0.35, -L * 0.22), (W * 0.18, H * 0.12, L * 0.12), mark, [(tail, 1)], "plain")
    m.ellipsoid((0, body_y, L * 0.18), (W * 0.33, H * 0.3, L * 0.22), coat, [(hips, 1)])
    big = 1.4 if young else 1.0
    m.ellipsoid((0, body_y, L * 0.42), (W * 0.16 * big, H * 0.18 * big, L * 0.1 * big), belly, [(head_j, 1)])
    reach = W * 1.3
    for i in range(4):
        z = L * (0.3 - i * 0.14)
        for side, sx in (("L", -1), ("R", 1)):
            name = "Leg%s%d" % (side, i + 1)
            hip = (sx * W * 0.25, body_y, z)
            knee = (sx * (W * 0.25 + reach * 0.5), body_y + H * 0.6, z + (0.1 - i * 0.07) * L)
            foot = (sx * (W * 0.25 + reach), 0.012, z + (0.25 - i * 0.17) * L)
            up = sk.joint(name + "Upper", "Hips", hip)
            low = sk.joint(name + "Lower", name + "Upper", knee)
            m.limb([hip, knee], 0.018, 0.014, coat, lambda t, u=up: [(u, 1.0)], "plain", seg=5)
            m.limb([knee, foot], 0.014, 0.008, coat, lambda t, lo=low: [(lo, 1.0)], "plain", seg=5)
    return sk, m, None


SKIN = (0.85, 0.64, 0.5)
HAIR = (0.18, 0.12, 0.08)
BOOT = (0.2, 0.14, 0.1)
DYED = (1.0, 1.0, 1.0)  # shirt and trousers: coloured by the clothes the player wears


def build_rider():
    """A person 1.75 m tall: head, torso, arms and legs; the shirt and trousers are dyed
    (vertex alpha 0), skin, hair and boots keep their own colour."""
    sk = Skeleton()
    sk.joint("Root", None, (0, 0, 0))
    hips = sk.joint("Hips", "Root", (0, 0.95, 0))
    spine = sk.joint("Spine", "Hips", (0, 1.1, 0))
    chest = sk.joint("Chest", "Spine", (0, 1.3, 0))
    neck = sk.joint("Neck", "Chest", (0, 1.5, 0))
    head = sk.joint("Head", "Neck", (0, 1.58, 0))
    m = Mesh()
    dyed = lambda c: (c, 0.0)
    own = lambda c: (c, 1.0)
    m.alpha = []

    def part(fn, *args, alpha, **kw):
        before = len(m.pos)
        fn(*args, **kw)
        m.alpha += [alpha] * (len(m.pos) - before)

    part(m.ellipsoid, (0, 1.05, 0), (0.17, 0.14, 0.11), DYED, [(hips, 1)], "plain", axis=Y, alpha=0.0)
    part(m.ellipsoid, (0, 1.3, 0), (0.2, 0.27, 0.12), DYED, [(spine, 0.5), (chest, 0.5)], "plain", axis=Y, power=0.7,
         alpha=0.0)
    part(m.limb, [(0, 1.45, 0), (0, 1.6, 0)], 0.05, 0.05, SKIN, lambda t: [(neck, 1.0)], "plain", alpha=1.0)
    part(m.ellipsoid, (0, 1.67, 0.01), (0.1, 0.12, 0.11), SKIN, [(head, 1)], "plain", axis=Y, alpha=1.0)
    part(m.ellipsoid, (0, 1.7, -0.025), (0.108, 0.1, 0.105), HAIR, [(head, 1)], "plain", axis=Y, alpha=1.0)
    for sx in (-1, 1):
        part(m.ellipsoid, (sx * 0.04, 1.68, 0.1), (0.015, 0.015, 0.01), EYE, [(head, 1)], "plain", steps=4, seg=6,
             alpha=1.0)
    for side, sx in (("L", -1), ("R", 1)):
        up = sk.joint("Arm%sUpper" % side, "Chest", (sx * 0.22, 1.45, 0))
        low = sk.joint("Arm%sLower" % side, "Arm%sUpper" % side, (sx * 0.25, 1.17, 0))
        part(m.limb, [(sx * 0.22, 1.45, 0), (sx * 0.25, 1.17, 0)], 0.055, 0.045, DYED, span(up, low, 0.85), "plain",
             alpha=0.0)
        part(m.limb, [(sx * 0.25, 1.17, 0), (sx * 0.26, 0.92, 0.02)], 0.045, 0.035, SKIN, lambda t, lo=low: [(lo, 1.0)],
             "plain", alpha=1.0)
        hu = sk.joint("Leg%sUpper" % side, "Hips", (sx * 0.1, 0.95, 0))
        hl = sk.joint("Leg%sLower" % side, "Leg%sUpper" % side, (sx * 0.1, 0.5, 0.01))
        part(m.limb, [(sx * 0.1, 0.97, 0), (sx * 0.1, 0.5, 0.01)], 0.075, 0.06, DYED, span(hu, hl, 0.85), "plain",
             alpha=0.0)
        part(m.limb, [(sx * 0.1, 0.5, 0.01), (sx * 0.1, 0.1, 0)], 0.06, 0.05, BOOT, lambda t, lo=hl: [(lo, 1.0)],
             "plain", alpha=1.0)
        part(m.ellipsoid, (sx * 0.1, 0.05, 0.05), (0.055, 0.05, 0.11), BOOT, [(hl, 1)], "plain", steps=5, seg=8,
             alpha=1.0)
    return sk, m


def rider_pose(name, sk, t):
    rot, trans = {}, {}

    def legs(period, amp, knee):
        ph = TAU * t / period
        for side, off in (("L", 0.0), ("R", 0.5)):
            a = math.sin(ph + TAU * off)
            rot[sk["Leg%sUpper" % side]] = quat(X, -amp * a)
            rot[sk["Leg%sLower" % side]] = quat(X, knee * max(0.0, -math.cos(ph + TAU * off)))
            rot[sk["Arm%sUpper" % ("R" if side == "L" else "L")]] = quat(X, -amp * 0.7 * a)
            rot[sk["Arm%sLower" % side]] = quat(X, -15)
        trans[0] = (0.0, -0.02 + 0.02 * math.cos(2 * ph), 0.0)

    if name == "Idle":
        b = math.sin(TAU * t / 3.0)
        rot[sk["Chest"]] = quat(X, 1.5 * b)
        rot[sk["Head"]] = quat(Y, 10 * math.sin(TAU * t / 3.0))
        for side, sx in (("L", -1), ("R", 1)):
            rot[sk["Arm%sUpper" % side]] = quat(Z, sx * 6)
    elif name == "Walk":
        legs(1.0, 25, 45)
    elif name == "Run":
        legs(0.6, 45, 80)
        rot[sk["Spine"]] = quat(X, 10)
    elif name == "Ride":
        # Seated astride: the hips at the seat, the thighs round the animal's back, hands
        # forward on the reins; a little bounce with the stride.
        bounce = 0.015 * math.sin(TAU * t / 0.5)
        trans[0] = (0.0, -0.9 + bounce, -0.05)
        for side, sx in (("L", -1), ("R", 1)):
            rot[sk["Leg%sUpper" % side]] = qmul(quat(Z, sx * 32), quat(X, -75))
            rot[sk["Leg%sLower" % side]] = quat(X, 80)
            rot[sk["Arm%sUpper" % side]] = quat(X, -40)
            rot[sk["Arm%sLower" % side]] = quat(X, -45)
        rot[sk["Spine"]] = quat(X, 8)
    elif name == "Attack":
        k = math.sin(math.pi * min(t / 0.6, 1.0))
        rot[sk["ArmRUpper"]] = quat(X, -150 * k)
        rot[sk["Chest"]] = quat(Y, -20 * k)
    return rot, trans


RIDER_CLIPS = [("Idle", 3.0, True), ("Walk", 1.0, True), ("Run", 0.6, True), ("Ride", 1.0, True),
               ("Attack", 0.6, False)]

CLOTHES = {  # name: (base, thread)
    "Clothes_Red": ((0.72, 0.12, 0.1), (0.55, 0.08, 0.07)),
    "Clothes_Blue": ((0.16, 0.3, 0.7), (0.1, 0.2, 0.5)),
    "Clothes_Green": ((0.2, 0.5, 0.22), (0.13, 0.36, 0.15)),
    "Clothes_Leather": ((0.5, 0.33, 0.18), (0.4, 0.25, 0.13)),
}


def cloth_texture(name):
    base, thread = CLOTHES[name]
    size = 16
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            c = thread if (x + y) % 4 == 0 else base
            row += [int(round(ch * 255)) for ch in c]
        rows.append(row)
    return png(size, size, rows)


BARK = (0.42, 0.32, 0.22)
LEAVES = (0.3, 0.45, 0.17)
STONE = (0.55, 0.52, 0.47)


def build_plant(kind):
    """Savanna scenery on one still joint: acacia, baobab, bush, rock, grass tuft, about their
    real size with the base at the origin."""
    rng = random.Random("plant:" + kind)
    sk = Skeleton()
    root = sk.joint("Root", None, (0, 0, 0))
    w = [(root, 1.0)]
    m = Mesh()
    if kind == "Acacia":
        top = (0.3, 4.2, 0.1)
        m.limb([(0, 0, 0), (0.1, 1.5, 0), (0.25, 3.0, 0.05), top], 0.22, 0.12, BARK, lambda t: w, "plain", seg=8)
        for a in (0.0, 2.1, 4.2):
            tip = add(top, (1.6 * math.cos(a), 0.7, 1.6 * math.sin(a)))
            m.limb([lerp((0.2, 3.3, 0.05), top, 0.5), tip], 0.1, 0.05, BARK, lambda t: w, "plain", seg=6)
        for i in range(5):
            a = TAU * i / 5 + rng.random()
            c = add(top, (1.4 * math.cos(a), 0.9 + rng.random() * 0.25, 1.4 * math.sin(a)))
            m.ellipsoid(c, (1.5 + rng.random() * 0.4, 0.32, 1.4 + rng.random() * 0.4), LEAVES, w, "plain", axis=Z,
                        steps=6, seg=12, power=0.7)
    elif kind == "Baobab":
        pts = [(0, 0, 0), (0, 1.2, 0), (0, 2.6, 0), (0, 3.6, 0)]
        m.limb(pts, 1.05, 0.7, BARK, lambda t: w, "plain", seg=14)
        for i in range(6):
            a = TAU * i / 6 + rng.random() * 0.4
            b = (0.4 * math.cos(a), 3.7, 0.4 * math.sin(a))
            tip = (1.7 * math.cos(a), 4.7 + rng.random() * 0.4, 1.7 * math.sin(a))
            m.limb([b, tip], 0.22, 0.08, BARK, lambda t: w, "plain", seg=6)
            m.ellipsoid(add(tip, (0, 0.25, 0)), (0.7, 0.45, 0.7), LEAVES, w, "plain", axis=Y, steps=5, seg=8)
    elif kind == "Bush":
        for i in range(5):
            a = TAU * i / 5 + rng.random()
            r = 0.35 + rng.random() * 0.25
            m.ellipsoid((0.5 * math.cos(a), r * 0.8, 0.5 * math.sin(a)), (r + 0.15, r, r + 0.1),
                        lerp(LEAVES, (0.4, 0.5, 0.2), rng.random()), w, "plain", axis=Y, steps=5, seg=9)
    elif kind == "Grass":
        # A tuft of blades leaning out from the middle, each a thin closed cone.
        for i in range(9):
            a = TAU * i / 9 + rng.random() * 0.5
            lean = 0.08 + rng.random() * 0.18
            tall = 0.35 + rng.random() * 0.3
            foot = (0.05 * math.cos(a), 0, 0.05 * math.sin(a))
            mid = (foot[0] + lean * 0.4 * math.cos(a), tall * 0.55, foot[2] + lean * 0.4 * math.sin(a))
            tip = (foot[0] + lean * math.cos(a), tall, foot[2] + lean * math.sin(a))
            m.limb([foot, mid, tip], 0.028, 0.006, lerp((0.55, 0.55, 0.25), (0.72, 0.66, 0.34), rng.random()),
                   lambda t: w, "plain", seg=3)
    else:  # Rock: a lumpy boulder, closed like every part
        steps, seg = 7, 12
        bumps = [[0.85 + 0.3 * rng.random() for _ in range(seg)] for _ in range(steps + 1)]
        pts, rs = [], []
        for i in range(steps + 1):
            th = math.pi * i / steps
            k = math.sin(th) ** 0.7
            pts.append((0, 0.5 - 0.5 * math.cos(th), 0))
            rs.append((0.6 * k, 0.5 * k))
        start = len(m.pos)
        m.tube(pts, rs, None, STONE, lambda i: w, "plain", seg=seg)
        # Push each ring's vertices in and out, so no two rocks look alike.
        v = start
        for i in range(steps + 1):
            if rs[i][0] < 1e-6:
                v += 1
                continue
            for sidx in range(seg):
                p = m.pos[v]
                c = pts[i]
                m.pos[v] = (c[0] + (p[0] - c[0]) * bumps[i][sidx], p[1], c[2] + (p[2] - c[2]) * bumps[i][sidx])
                v += 1
        m._normals(start)
    return sk, m


PLANTS = ["Acacia", "Baobab", "Bush", "Rock", "Grass"]

# ---------------------------------------------------------------------------- clips


def is_spider(sk):
    return "LegL1Upper" in sk.names


def clip_pose(name, sk, t, plan):
    """Local rotations (by joint) and the root's translation at `t` seconds into a clip."""
    rot, trans = {}, {}
    spider = is_spider(sk)
    H = plan.H if plan else 0.25
    leg = plan.leg if plan else 0.15
    W = plan.W if plan else 0.35

    def swing(prefix, amp, phase, period, knee=40.0):
        ph = TAU * (t / period + phase)
        rot[sk[prefix + "Upper"]] = quat(X, -amp * math.sin(ph))
        lift = max(0.0, math.cos(ph))  # the knee bends while the foot swings forward
        rot[sk[prefix + "Lower"]] = quat(X, (knee if prefix[0] == "F" or spider else -knee) * lift * 0.5 +
                                         (knee * 0.3 if prefix[0] == "F" else -knee * 0.3) * lift)

    def gait(period, phases, amp, bob, knee=40, spine=0.0):
        if spider:
            for i in range(4):
                for side in "LR":
                    ph = TAU * (t / period + (i % 2) * 0.5 + (0.5 if side == "R" else 0))
                    rot[sk["Leg%s%dUpper" % (side, i + 1)]] = quat(Y, amp * 0.6 * math.sin(ph))
                    rot[sk["Leg%s%dLower" % (side, i + 1)]] = quat(Z, 10 * max(0, math.cos(ph)))
            trans[0] = (0.0, bob * abs(math.sin(TAU * 2 * t / period)), 0.0)
            return
        for prefix, ph in zip(("FL", "FR", "BL", "BR"), phases):
            swing(prefix, amp, ph, period, knee)
        trans[0] = (0.0, -bob + bob * math.cos(TAU * 2 * t / period), 0.0)
        rot[sk["Neck"]] = quat(X, 4 * math.sin(TAU * 2 * t / period))
        rot[sk["Tail"]] = quat(Y, 10 * math.sin(TAU * t / period))
        if spine:
            rot[sk["Spine"]] = quat(X, spine * math.sin(TAU * t / period))
            rot[sk["Hips"]] = quat(X, -spine * 0.5 * math.sin(TAU * t / period))

    if name == "Idle":
        b = math.sin(TAU * t / 3.0)
        trans[0] = (0.0, 0.004 * b * H * 10, 0.0)
        if not spider:
            rot[sk["Neck"]] = quat(X, 3 * b)
            rot[sk["Head"]] = quat(Y, 8 * math.sin(TAU * t / 3.0 * 2))
            rot[sk["Tail"]] = quat(Y, 15 * math.sin(TAU * t / 1.5))
    elif name == "Walk":
        gait(1.0, (0.25, 0.75, 0.0, 0.5), 22, 0.015)
    elif name == "Trot":
        gait(0.6, (0.0, 0.5, 0.5, 0.0), 30, 0.04, 55)
    elif name == "Run":
        gait(0.45, (0.5, 0.6, 0.0, 0.1), 42, 0.06, 70, spine=8)
    elif name == "Swim":
        gait(1.2, (0.0, 0.5, 0.5, 0.0), 30, 0.0, 60)
        trans[0] = (0.0, -(leg + H * 0.35) + 0.03 * math.sin(TAU * t / 1.2), 0.0)
        if not spider:
            rot[sk["Neck"]] = quat(X, -20)
    elif name == "Jump":
        k = math.sin(math.pi * min(t / 0.8, 1.0))
        trans[0] = (0.0, (leg * 0.9) * k, 0.0)
        if not spider:
            rot[sk["Hips"]] = quat(X, -15 * math.sin(TAU * t / 0.8))
            for prefix in ("FL", "FR"):
                rot[sk[prefix + "Upper"]] = quat(X, -45 * k)
                rot[sk[prefix + "Lower"]] = quat(X, 70 * k)
            for prefix in ("BL", "BR"):
                rot[sk[prefix + "Upper"]] = quat(X, 35 * k)
                rot[sk[prefix + "Lower"]] = quat(X, -40 * k)
    elif name in ("Eat", "Drink"):
        period = 2.0
        k = min(1.0, math.sin(math.pi * t / period) * 2.5)
        if not spider:
            # The head goes down to the ground (or the water) and works there.
            rot[sk["Neck"]] = quat(X, (70 if plan.neck > 0.3 else 35) * k)
            work = (6 if name == "Eat" else 12) * math.sin(TAU * t * (3 if name == "Eat" else 5))
            rot[sk["Head"]] = quat(X, 25 * k + work * k)
            for prefix in ("FL", "FR"):
                rot[sk[prefix + "Upper"]] = quat(X, -12 * k)
            trans[0] = (0.0, -0.05 * k * (H + leg), 0.0)
        else:
            trans[0] = (0.0, -0.05 * k, 0.0)
    elif name == "Attack":
        k = math.sin(math.pi * min(t / 0.8, 1.0))
        if not spider:
            rot[sk["Hips"]] = quat(X, -12 * k)
            rot[sk["Neck"]] = quat(X, -15 * k)
            rot[sk["Head"]] = quat(X, 25 * k * math.sin(TAU * t / 0.8 * 2))
            for prefix in ("FL", "FR"):
                rot[sk[prefix + "Upper"]] = quat(X, -55 * k)
                rot[sk[prefix + "Lower"]] = quat(X, 60 * k)
            trans[0] = (0.0, 0.15 * k * (H + leg), 0.25 * k * (H + leg))
        else:
            trans[0] = (0.0, 0.05 * k, 0.1 * k)
    elif name == "Hit":
        k = math.sin(math.pi * min(t / 0.4, 1.0))
        rot[sk["Hips"]] = quat(Z, 8 * k)
        trans[0] = (0.0, 0.0, -0.15 * k * (H + leg))
        if not spider:
            rot[sk["Neck"]] = quat(X, -20 * k)
    elif name == "Death":
        # Down onto the side over the first second, then still.
        k = min(t / 1.0, 1.0)
        k = k * k * (3 - 2 * k)
        height = leg + H * 0.5
        rot[0] = quat(Z, 90 * k)
        # Turned onto its left side, the part reaching furthest left comes to rest on the ground.
        trans[0] = (height * k, (plan.reach_left if plan else W * 0.5) * k, 0.0)
        if not spider:
            rot[sk["Neck"]] = quat(X, 20 * k)
            for prefix in ("FL", "FR", "BL", "BR"):
                rot[sk[prefix + "Upper"]] = quat(X, (25 if prefix[0] == "F" else -25) * k)
        else:
            rot[0] = quat(Z, 180 * k)
            trans[0] = (0.0, (leg + H) * 1.5 * k, 0.0)
    return rot, trans


CLIPS = [  # name, seconds, loops
    ("Idle", 3.0, True), ("Walk", 1.0, True), ("Trot", 0.6, True), ("Run", 0.45, True), ("Jump", 0.8, False),
    ("Eat", 2.0, True), ("Drink", 2.0, True), ("Swim", 1.2, True), ("Attack", 0.8, False), ("Hit", 0.4, False),
    ("Death", 1.5, False),
]

# ---------------------------------------------------------------------------- files


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def coat_texture(kind):
    """The coat: u 0..0.5 the body from the side (tail at 0, head at 0.5), 0.5..1 round
    the limbs; v is height from the ground (0 at the top row's opposite). The top-centre
    texel is white for parts coloured by their vertices alone."""
    rng = random.Random("coat:" + kind)
    coat, belly, dark = COATS[kind]
    W, H, L, leg, neck, head = KINDS[kind]
    img = [[(1.0, 1.0, 1.0)] * TEX_W for _ in range(TEX_H)]
    spots = [(rng.random(), rng.random(), 0.5 + rng.random()) for _ in range(140)]
    for row in range(TEX_H):
        v = 1.0 - (row + 0.5) / TEX_H  # glTF's v runs down the image
        y = v * 4.5
        for col in range(TEX_W):
            u = (col + 0.5) / TEX_W
            limb = u >= 0.5
            z = ((u - 0.02) / 0.46) * 6.4 - 3.2 if not limb else 0.0
            belly_k = 0.0 if limb else max(0.0, min(1.0, (leg + H * 0.3 - y) / (H * 0.3)))
            c = lerp(coat, belly, belly_k)
            n = rng.random() * 0.06 - 0.03
            if kind == "Zebra" or kind == "Tiger":
                freq = 9.0 if kind == "Zebra" else 7.0
                if limb:
                    s = math.sin(y * freq * 2.2 * TAU / 4)
                else:
                    s = math.sin((z * freq / 2.0 + 0.35 * math.sin(y * 5) + 0.2 * y) * TAU / 2)
                width = 0.15 if kind == "Zebra" else 0.45
                if s > width and (kind == "Zebra" or belly_k < 0.5):
                    c = dark
            elif kind in ("Leopard", "Giraffe", "Hyena") or kind == "Horse5":
                sx = (u % 0.5) * 2
                best = 9.0
                for (px, py, r) in spots:
                    d = math.hypot((sx - px) * 4.0, (v - py) * 2.0) / r
                    best = min(best, d)
                if kind == "Leopard":
                    if 0.16 < best < 0.26:
                        c = dark
                    elif best <= 0.16:
                        c = lerp(coat, dark, 0.25)
                elif kind == "Giraffe":
                    # Patches with pale lines between them: the nearest-centre cells.
                    d2 = sorted(math.hypot((sx - px) * 4.0, (v - py) * 2.0) for (px, py, _r) in spots[:60])
                    c = lerp(belly, (0.95, 0.92, 0.85), 0.5) if d2[1] - d2[0] < 0.06 else dark
                elif kind == "Hyena":
                    if best < 0.12 and belly_k < 0.5:
                        c = dark
                else:  # dapples
                    if best < 0.14:
                        c = lerp(coat, (0.85, 0.85, 0.85), 0.6)
                if limb and kind == "Horse5" and y < 0.5:
                    c = dark
            elif kind == "Gazelle":
                if not limb and abs(y - (leg + H * 0.32)) < 0.03:
                    c = dark
            elif kind == "Crocodile":
                if not limb and y > leg + H * 0.7 and (int((z + 4) * 8) % 2 == 0):
                    c = dark
            elif kind == "Gorilla":
                if not limb and y > leg + H * 0.6 and z < 0.2:
                    c = (0.55, 0.55, 0.55)  # the silver back
            elif kind == "Buffalo" or kind.startswith("Horse"):
                if limb and y < 0.25 and kind in ("Horse1",):
                    c = dark
            img[row][col] = tuple(min(max(ch + n, 0.0), 1.0) for ch in c)
    for row in range(0, 2):
        for col in range(TEX_W // 2 - 2, TEX_W // 2 + 2):
            img[row][col] = (1.0, 1.0, 1.0)
    return png(TEX_W, TEX_H, [[int(round(ch * 255)) for px in r for ch in px] for r in img])


def glb(kind, sk, mesh, clips_json_fn, clips=None, texture=True, coat=None):
    buf = bytearray()
    views, accessors = [], []

    def view(data, target=None):
        while len(buf) % 4:
            buf.append(0)
        views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data)})
        if target:
            views[-1]["target"] = target
        buf.extend(data)
        return len(views) - 1

    def accessor(fmt, comp, kind_, values, count, normalized=False, minmax=None, target=None):
        data = struct.pack("<" + fmt * len(values), *values)
        a = {"bufferView": view(data, target), "componentType": comp, "count": count, "type": kind_}
        if normalized:
            a["normalized"] = True
        if minmax:
            a["min"], a["max"] = minmax
        accessors.append(a)
        return len(accessors) - 1

    flat = lambda rows: [x for r in rows for x in r]
    n = len(mesh.pos)
    q = lambda v: round(v, 5)
    pos = [tuple(q(c) for c in p) for p in mesh.pos]
    mins = [min(p[i] for p in pos) for i in range(3)]
    maxs = [max(p[i] for p in pos) for i in range(3)]
    a_pos = accessor("f", 5126, "VEC3", flat(pos), n, minmax=(mins, maxs), target=34962)
    a_nrm = accessor("f", 5126, "VEC3", flat(mesh.nrm), n, target=34962)
    # glTF counts v from the top of the image.
    a_uv = accessor("f", 5126, "VEC2", flat((u, round(1 - v, 5)) for u, v in mesh.uv), n, target=34962)
    alpha = getattr(mesh, "alpha", None) or [1.0] * n
    cols = [[int(round(c * 255)) for c in col] + [int(round(a * 255))] for col, a in zip(mesh.col, alpha)]
    a_col = accessor("B", 5121, "VEC4", flat(cols), n, normalized=True, target=34962)
    a_jnt = accessor("B", 5121, "VEC4", flat(mesh.jnt), n, target=34962)
    wq = []
    for w in mesh.wgt:
        b = [int(round(x * 255)) for x in w]
        b[0] += 255 - sum(b)  # exactly 1 once normalised
        wq.append(b)
    a_wgt = accessor("B", 5121, "VEC4", flat(wq), n, normalized=True, target=34962)
    a_idx = accessor("H", 5123, "SCALAR", mesh.idx, len(mesh.idx), target=34963)
    ibm = []
    for h in sk.heads:
        ibm += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h[0], -h[1], -h[2], 1]
    a_ibm = accessor("f", 5126, "MAT4", ibm, len(sk.heads))

    nodes = [{"name": kind, "mesh": 0, "skin": 0}]
    for j, name in enumerate(sk.names):
        par = sk.parents[j]
        h = sk.heads[j]
        ph = sk.heads[par] if par >= 0 else (0, 0, 0)
        nodes.append({"name": name, "translation": [q(h[i] - ph[i]) for i in range(3)]})
    for j, par in enumerate(sk.parents):
        if par >= 0:
            nodes[par + 1].setdefault("children", []).append(j + 1)

    animations = []
    for clip, seconds, loops in clips or CLIPS:
        frames = max(2, int(round(seconds * FPS)) + 1)
        times = [seconds * i / (frames - 1) for i in range(frames)]
        samples = [clips_json_fn(clip, t) for t in times]
        if loops:
            samples[-1] = samples[0]  # a cycle ends where it began
        joints_r = sorted({j for r, _ in samples for j in r})
        a_time = accessor("f", 5126, "SCALAR", [q(t) for t in times], frames, minmax=([0.0], [q(seconds)]))
        channels, samplers = [], []
        for j in joints_r:
            vals = [q(c) for r, _ in samples for c in r.get(j, IDENTITY)]
            samplers.append({"input": a_time, "output": accessor("f", 5126, "VEC4", vals, frames),
                             "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": j + 1, "path": "rotation"}})
        joints_t = sorted({j for _, tr in samples for j in tr})
        for j in joints_t:
            base = nodes[j + 1]["translation"]
            vals = [q(base[i] + tr.get(j, (0, 0, 0))[i]) for _, tr in samples for i in range(3)]
            samplers.append({"input": a_time, "output": accessor("f", 5126, "VEC3", vals, frames),
                             "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": j + 1, "path": "translation"}})
        if channels:
            animations.append({"name": clip, "channels": channels, "samplers": samplers,
                               "extras": {"loop": loops}})

    doc = {
        "asset": {"version": "2.0", "generator": "wildride tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": nodes,
        "meshes": [{"name": kind, "primitives": [{
            "attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "TEXCOORD_0": a_uv, "COLOR_0": a_col,
                           "JOINTS_0": a_jnt, "WEIGHTS_0": a_wgt},
            "indices": a_idx, "material": 0}]}],
        "materials": [{"name": kind + " coat", "pbrMetallicRoughness": dict(
            {"metallicFactor": 0.0, "roughnessFactor": 0.9}, **({"baseColorTexture": {"index": 0}} if texture else {}))}],
        "skins": [{"joints": list(range(1, len(sk.names) + 1)), "inverseBindMatrices": a_ibm, "skeleton": 1}],
        **({"animations": animations} if animations else {}),
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(buf)}],
    }
    if texture:
        doc["textures"] = [{"source": 0, "sampler": 0}]
        doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 33071, "wrapT": 33071}]
        doc["images"] = [{"uri": "../textures/%s.png" % (coat or kind)}]
    js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(js) % 4:
        js += b" "
    while len(buf) % 4:
        buf.append(0)
    body = struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(buf), 0x004E4942) + bytes(buf)
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    models = os.path.join(content, "models")
    textures = os.path.join(content, "textures")
    os.makedirs(models, exist_ok=True)
    os.makedirs(textures, exist_ok=True)
    total = 0
    for kind in KINDS:
        # The young wear their parent's coat: the coat is laid on by height and length
        # along the body, which the young's proportions keep.
        for young in (False, True):
            sk, mesh, plan = build_spider(kind, young) if kind == "Spider" else build_quadruped(kind, young)
            if plan:
                plan.reach_left = -min(p[0] for p in mesh.pos)
            name = kind + ("Young" if young else "")
            data = glb(name, sk, mesh, lambda clip, t: clip_pose(clip, sk, t, plan), coat=kind)
            with open(os.path.join(models, name + ".glb"), "wb") as f:
                f.write(data)
            total += len(data)
            print("%-16s %5d vertices %5d triangles %2d joints %7d bytes" %
                  (name, len(mesh.pos), len(mesh.idx) // 3, len(sk.names), len(data)))
        tex = coat_texture(kind)
        with open(os.path.join(textures, kind + ".png"), "wb") as f:
            f.write(tex)
        total += len(tex)
    sk, mesh = build_rider()
    data = glb("Rider", sk, mesh, lambda clip, t: rider_pose(clip, sk, t), RIDER_CLIPS, texture=False)
    with open(os.path.join(models, "Rider.glb"), "wb") as f:
        f.write(data)
    total += len(data)
    print("%-16s %5d vertices %5d triangles %2d joints %7d bytes" %
          ("Rider", len(mesh.pos), len(mesh.idx) // 3, len(sk.names), len(data)))
    for kind in PLANTS:
        sk, mesh = build_plant(kind)
        data = glb(kind, sk, mesh, lambda clip, t: ({}, {}), [("Still", 1.0, True)], texture=False)
        with open(os.path.join(models, kind + ".glb"), "wb") as f:
            f.write(data)
        total += len(data)
        print("%-16s %5d vertices %5d triangles" % (kind, len(mesh.pos), len(mesh.idx) // 3))
    for name in CLOTHES:
        tex = cloth_texture(name)
        with open(os.path.join(textures, name + ".png"), "wb") as f:
            f.write(tex)
        total += len(tex)
    print("total %d bytes" % total)


if __name__ == "__main__":
    main()
