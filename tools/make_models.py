#!/usr/bin/env python3
"""Makes Stackyard's low-poly models as binary glTF 2.0 files (.glb) in
content/models/, from a small mesh generator of our own (standard library only).

    python3 tools/make_models.py [--out DIR]

The .glb files are committed, so only whoever changes a model needs to run this.

  character.glb  a chunky builder: hips, torso, head, two arms, two legs and
                 three kinds of headwear (HardHat, Hair, Beanie: a carrier hides
                 the two it does not wear), with the clips Stand, Walk, Run,
                 Carry (arms up behind, holding the stack), Dance and Slump
  props.glb      one root part each: Brick (a block of four bricks), Plank
                 (three boards), Bar (three hexagonal metal bars), Bucket,
                 Tree, Fence, Rock, Bush, and the scenery of the themes: Pine,
                 Flowers, Pumpkin, HayBale, Snowman, Barrel
  house.glb      what turns a pile of pieces into a house, one root part each,
                 facing -z (the street) and a unit across: Door, Window,
                 ShutteredWindow, SnowyWindow (flat, 0.1 deep, their back at
                 z = 0), GableRoof and SnowyRoof (a unit footprint about the
                 middle, 1 tall from y = 0; tiles tinted by the material) and
                 Chimney
  pieces.glb     a house's building blocks, one root part each, a unit cube
                 about its middle (the piece objects scale it): BrickCourse
                 (two courses of bricks in mortar), WoodBoards (lapped boards
                 between corner posts), MetalSheet (corrugated sheet on an
                 angle frame), PlasterBlock (a smooth block the paint covers)

Positions are in the game's own axes (x right, y up, z forward; triangles wound
outward by the right-hand rule). A vertex colour's alpha is how much the drawing
renderer's material colour tints it: 1 for a carrier's shirt or a prop's body
(the material gives the colour), 0 for skin, eyes or shoes.
"""

import argparse
import json
import math
import os
import struct

# ---------------------------------------------------------------------------
# Meshes: lists of triangles with flat normals and per-vertex colours


class Mesh:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.colours = []
        self.indices = []

    def triangle(self, a, b, c, colour, normal=None):
        n = cross(sub(b, a), sub(c, a))
        if normal is not None and dot(n, normal) < 0:
            b, c = c, b
            n = cross(sub(b, a), sub(c, a))
        n = normalise(n if normal is None else normal)
        base = len(self.positions)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)
            self.colours.append(colour)
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, colour, normal):
        self.triangle(a, b, c, colour, normal)
        self.triangle(a, c, d, colour, normal)

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.colours += other.colours
        self.indices += [i + base for i in other.indices]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalise(v):
    length = math.sqrt(dot(v, v)) or 1.0
    return (v[0] / length, v[1] / length, v[2] / length)


def shade(colour, k):
    return (min(1.0, colour[0] * k), min(1.0, colour[1] * k), min(1.0, colour[2] * k), colour[3])


def hex_colour(text, tint=0.0):
    return (int(text[1:3], 16) / 255, int(text[3:5], 16) / 255, int(text[5:7], 16) / 255, tint)


def box(centre, size, colour, bevel=0.03, top=None):
    """A box with chamfered edges and corners: it catches the light on its edges,
    which reads as a made thing rather than a primitive. `top` colours the top face."""
    m = Mesh()
    h = [s / 2 for s in size]
    b = min(bevel, *[x * 0.45 for x in h])
    inner = [x - b for x in h]

    def point(coords):
        return add(centre, tuple(coords))

    axes = range(3)
    for a in axes:
        u, v = [x for x in axes if x != a]
        for s in (-1, 1):
            normal = [0, 0, 0]
            normal[a] = s
            corners = []
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                c = [0, 0, 0]
                c[a] = s * h[a]
                c[u] = du * inner[u]
                c[v] = dv * inner[v]
                corners.append(point(c))
            face = top if (top is not None and a == 1 and s == 1) else colour
            m.quad(*corners, face, tuple(normal))
    for a in axes:
        for c_ in axes:
            if c_ <= a:
                continue
            w = [x for x in axes if x not in (a, c_)][0]
            for sa in (-1, 1):
                for sc in (-1, 1):
                    normal = [0, 0, 0]
                    normal[a] = sa
                    normal[c_] = sc
                    pts = []
                    for sw in (-1, 1):
                        p1 = [0, 0, 0]
                        p1[a] = sa * h[a]
                        p1[c_] = sc * inner[c_]
                        p1[w] = sw * inner[w]
                        p2 = [0, 0, 0]
                        p2[a] = sa * inner[a]
                        p2[c_] = sc * h[c_]
                        p2[w] = sw * inner[w]
                        pts.append((point(p1), point(p2)))
                    m.quad(pts[0][0], pts[0][1], pts[1][1], pts[1][0], shade(colour, 1.08),
                           tuple(normalise(normal)))
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                s = (sx, sy, sz)
                pts = []
                for a in axes:
                    p = [s[k] * inner[k] for k in axes]
                    p[a] = s[a] * h[a]
                    pts.append(point(p))
                m.triangle(*pts, shade(colour, 1.08), normalise(s))
    return m


def prism(centre, radius, length, sides, colour, axis="y", radius_top=None, cap=True, cap_colour=None,
          phase=0.0):
    """A prism or frustum with flat sides along an axis: a bar, a trunk, a bucket."""
    m = Mesh()
    top_r = radius if radius_top is None else radius_top

    def at(r, angle, t):
        x, y = r * math.cos(angle), r * math.sin(angle)
        if axis == "y":
            local = (x, t, y)
        elif axis == "x":
            local = (t, x, y)
        else:
            local = (x, y, t)
        return add(centre, local)

    half = length / 2
    axis_dir = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]
    for i in range(sides):
        a0 = phase + 2 * math.pi * i / sides
        a1 = phase + 2 * math.pi * (i + 1) / sides
        p0, p1 = at(radius, a0, -half), at(radius, a1, -half)
        q0, q1 = at(top_r, a0, half), at(top_r, a1, half)
        mid = (a0 + a1) / 2
        outward = sub(at(1.0, mid, 0), centre)
        m.quad(p0, p1, q1, q0, colour, normalise(outward))
        if cap:
            cc = cap_colour or shade(colour, 1.1)
            m.triangle(add(centre, tuple(-half * k for k in axis_dir)), p1, p0, shade(colour, 0.8),
                       tuple(-k for k in axis_dir))
            m.triangle(add(centre, tuple(half * k for k in axis_dir)), q0, q1, cc, axis_dir)
    return m


def cone(centre, radius, height, sides, colour, phase=0.3):
    m = Mesh()
    apex = add(centre, (0, height, 0))
    for i in range(sides):
        a0 = phase + 2 * math.pi * i / sides
        a1 = phase + 2 * math.pi * (i + 1) / sides
        p0 = add(centre, (radius * math.cos(a0), 0, radius * math.sin(a0)))
        p1 = add(centre, (radius * math.cos(a1), 0, radius * math.sin(a1)))
        mid = (a0 + a1) / 2
        outward = normalise((math.cos(mid) * height, radius, math.sin(mid) * height))
        m.triangle(p0, p1, apex, colour if i % 2 else shade(colour, 0.92), outward)
        m.triangle(centre, p1, p0, shade(colour, 0.7), (0, -1, 0))
    return m


def merge(*meshes):
    m = Mesh()
    for part in meshes:
        m.extend(part)
    return m


# ---------------------------------------------------------------------------
# The character

SKIN = hex_colour("#f2c29b")
SHIRT = (1.0, 1.0, 1.0, 1.0)          # tinted by the carrier's colour
TROUSERS = hex_colour("#34405a")
SHOES = hex_colour("#2a2a30")
EYES = hex_colour("#1e1e26")
BELT = hex_colour("#5a3d28")
HARD_HAT = hex_colour("#f6c431")
HAIR = hex_colour("#5b3a24")
BEANIE = hex_colour("#3fae7a")

HIPS_HEIGHT = 0.92


class Node:
    def __init__(self, name, translation=(0, 0, 0), mesh=None, children=()):
        self.name = name
        self.translation = translation
        self.mesh = mesh
        self.children = list(children)


def character():
    torso = merge(box((0, 0.3, 0), (0.62, 0.62, 0.4), SHIRT, bevel=0.07),
                  box((0, 0.02, 0), (0.64, 0.08, 0.42), BELT, bevel=0.02))
    head = merge(box((0, 0.24, 0), (0.5, 0.48, 0.46), SKIN, bevel=0.08),
                 box((-0.11, 0.27, 0.235), (0.07, 0.1, 0.02), EYES, bevel=0.01),
                 box((0.11, 0.27, 0.235), (0.07, 0.1, 0.02), EYES, bevel=0.01),
                 box((0, 0.14, 0.235), (0.16, 0.035, 0.02), shade(SKIN, 0.8), bevel=0.008))
    hard_hat = merge(prism((0, 0.5, 0), 0.29, 0.16, 10, HARD_HAT, radius_top=0.22),
                     prism((0, 0.43, 0.05), 0.34, 0.04, 10, shade(HARD_HAT, 0.9)))
    hair = merge(box((0, 0.5, -0.02), (0.54, 0.12, 0.5), HAIR, bevel=0.04),
                 box((0, 0.36, -0.2), (0.54, 0.3, 0.12), HAIR, bevel=0.03),
                 cone((0.05, 0.55, 0.05), 0.12, 0.18, 5, HAIR))
    beanie = merge(prism((0, 0.5, 0), 0.27, 0.2, 10, BEANIE, radius_top=0.2),
                   prism((0, 0.42, 0), 0.28, 0.06, 10, shade(BEANIE, 0.8)),
                   box((0, 0.64, 0), (0.1, 0.1, 0.1), hex_colour("#f4f1e8"), bevel=0.03))
    arm = merge(box((0, -0.2, 0), (0.2, 0.44, 0.22), SHIRT, bevel=0.05),
                box((0, -0.5, 0), (0.17, 0.17, 0.18), SKIN, bevel=0.05))
    leg = merge(box((0, -0.36, 0), (0.24, 0.72, 0.26), TROUSERS, bevel=0.05),
                box((0, -0.84, 0.05), (0.26, 0.16, 0.36), SHOES, bevel=0.05))
    root = Node("Hips", (0, HIPS_HEIGHT, 0), children=[
        Node("Torso", (0, 0.04, 0), torso, children=[
            Node("Head", (0, 0.62, 0), head, children=[
                Node("HardHat", (0, 0, 0), hard_hat),
                Node("Hair", (0, 0, 0), hair),
                Node("Beanie", (0, 0, 0), beanie),
            ]),
            Node("ArmL", (-0.42, 0.52, 0), arm),
            Node("ArmR", (0.42, 0.52, 0), arm),
        ]),
        Node("LegL", (-0.16, 0.0, 0), leg),
        Node("LegR", (0.16, 0.0, 0), leg),
    ])
    return root


def quat_x(degrees):
    h = math.radians(degrees) / 2
    return (math.sin(h), 0.0, 0.0, math.cos(h))  # x, y, z, w


def quat_y(degrees):
    h = math.radians(degrees) / 2
    return (0.0, math.sin(h), 0.0, math.cos(h))


def quat_z(degrees):
    h = math.radians(degrees) / 2
    return (0.0, 0.0, math.sin(h), math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def cycle(length, keys, fn):
    """`keys` + 1 evenly spaced keys over one loop, the last equal to the first."""
    times = [length * k / keys for k in range(keys + 1)]
    return times, [fn(2 * math.pi * k / keys) for k in range(keys + 1)]


def clips():
    """Each clip: name -> list of (node, path, times, values). A foot swings
    forward (+z) under a negative turn about x; a torso leans forward under a
    positive one."""
    out = {}

    def swing(length, legs, arms, bob, lean, keys=8):
        return [
            ("LegL", "rotation", *cycle(length, keys, lambda a: quat_x(-legs * math.sin(a)))),
            ("LegR", "rotation", *cycle(length, keys, lambda a: quat_x(legs * math.sin(a)))),
            ("ArmL", "rotation", *cycle(length, keys, lambda a: quat_x(arms * math.sin(a)))),
            ("ArmR", "rotation", *cycle(length, keys, lambda a: quat_x(-arms * math.sin(a)))),
            ("Hips", "translation", *cycle(length, keys,
                                           lambda a: (0, HIPS_HEIGHT + bob * abs(math.sin(a)), 0))),
            ("Torso", "rotation", *cycle(length, keys, lambda a: quat_x(lean))),
        ]

    out["Stand"] = [
        ("Hips", "translation", *cycle(2.0, 4, lambda a: (0, HIPS_HEIGHT + 0.012 * math.sin(a), 0))),
        ("ArmL", "rotation", *cycle(2.0, 4, lambda a: quat_z(-4 - 2 * math.sin(a)))),
        ("ArmR", "rotation", *cycle(2.0, 4, lambda a: quat_z(4 + 2 * math.sin(a)))),
        ("Torso", "rotation", *cycle(2.0, 4, lambda a: quat_x(0))),
        ("LegL", "rotation", *cycle(2.0, 1, lambda a: quat_x(0))),
        ("LegR", "rotation", *cycle(2.0, 1, lambda a: quat_x(0))),
    ]
    out["Walk"] = swing(0.9, 28, 24, 0.03, 3)
    out["Run"] = swing(0.55, 48, 44, 0.07, 12)
    # Arms up and back over the head, holding the stack on the back.
    out["Carry"] = [
        ("ArmL", "rotation", *cycle(1.0, 2, lambda a: quat_mul(quat_z(-8), quat_x(155 + 4 * math.sin(a))))),
        ("ArmR", "rotation", *cycle(1.0, 2, lambda a: quat_mul(quat_z(8), quat_x(155 - 4 * math.sin(a))))),
    ]
    out["Dance"] = [
        ("Hips", "translation", *cycle(0.7, 8, lambda a: (0, HIPS_HEIGHT + 0.12 * abs(math.sin(a)), 0))),
        ("Torso", "rotation", *cycle(0.7, 8, lambda a: quat_y(18 * math.sin(a)))),
        ("ArmL", "rotation", *cycle(0.7, 8, lambda a: quat_z(-150 - 20 * math.sin(a)))),
        ("ArmR", "rotation", *cycle(0.7, 8, lambda a: quat_z(150 - 20 * math.sin(a)))),
        ("LegL", "rotation", *cycle(0.7, 8, lambda a: quat_z(-6 * abs(math.sin(a))))),
        ("LegR", "rotation", *cycle(0.7, 8, lambda a: quat_z(6 * abs(math.sin(a))))),
    ]
    out["Slump"] = [
        ("Hips", "translation", *cycle(2.4, 4, lambda a: (0, HIPS_HEIGHT - 0.08 + 0.01 * math.sin(a), 0))),
        ("Torso", "rotation", *cycle(2.4, 4, lambda a: quat_x(24 + 2 * math.sin(a)))),
        ("Head", "rotation", *cycle(2.4, 4, lambda a: quat_x(22))),
        ("ArmL", "rotation", *cycle(2.4, 4, lambda a: quat_mul(quat_z(6), quat_x(-12)))),
        ("ArmR", "rotation", *cycle(2.4, 4, lambda a: quat_mul(quat_z(-6), quat_x(-12)))),
        ("LegL", "rotation", *cycle(2.4, 1, lambda a: quat_x(-8))),
        ("LegR", "rotation", *cycle(2.4, 1, lambda a: quat_x(-8))),
    ]
    return out


# ---------------------------------------------------------------------------
# Props: unit sized about their middle (the prop objects scale them), or
# standing on y = 0 (trees, fences, rocks, bushes)

WHITE = (1.0, 1.0, 1.0, 1.0)


def brick_block():
    bricks = []
    for row, y in enumerate((-0.25, 0.25)):
        for col, x in enumerate((-0.25, 0.25)):
            k = (0.93, 1.0, 0.97, 0.9)[row * 2 + col]
            bricks.append(box((x, y, 0), (0.47, 0.46, 0.96), shade(WHITE, k), bevel=0.06))
    return merge(*bricks)


def planks():
    boards = []
    for i, y in enumerate((-0.33, 0.0, 0.33)):
        k = (0.9, 1.0, 0.94)[i]
        boards.append(box((0.03 * (i - 1), y, 0), (1.0, 0.3, 0.92), shade(WHITE, k), bevel=0.04,
                          top=shade(WHITE, k * 1.06)))
    return merge(*boards)


def bars():
    parts = []
    for y, z in ((-0.25, -0.24), (-0.25, 0.24), (0.2, 0.0)):
        parts.append(prism((0, y, z), 0.26, 1.0, 6, shade(WHITE, 1.0), axis="x", phase=math.pi / 6,
                           cap_colour=shade(WHITE, 0.8)))
    return merge(*parts)


def bucket():
    body = prism((0, 0, 0), 0.42, 1.0, 12, WHITE, radius_top=0.5, cap=True,
                 cap_colour=hex_colour("#30303a"))
    rim = prism((0, 0.46, 0), 0.52, 0.1, 12, shade(WHITE, 0.85), cap=False)
    handle = box((0, 0.62, 0), (0.9, 0.05, 0.05), hex_colour("#3a3a40"), bevel=0.01)
    return merge(body, rim, handle)


def tree():
    trunk = prism((0, 0.45, 0), 0.16, 0.9, 6, hex_colour("#7a5134"), radius_top=0.12)
    crown = merge(cone((0, 0.75, 0), 0.95, 1.2, 7, WHITE),
                  cone((0, 1.4, 0), 0.75, 1.0, 7, shade(WHITE, 1.05), phase=0.8),
                  cone((0, 1.95, 0), 0.5, 0.85, 7, shade(WHITE, 1.1), phase=0.1))
    return merge(trunk, crown)


def fence():
    # Posts at the ends, so panels laid end to end share them.
    parts = [box((x, 0.45, 0), (0.14, 0.9, 0.14), shade(WHITE, 0.92), bevel=0.03) for x in (-1.0, 0.0, 1.0)]
    parts += [box((0, y, 0), (2.0, 0.12, 0.07), WHITE, bevel=0.02) for y in (0.35, 0.7)]
    return merge(*parts)


def rock():
    return merge(box((0, 0.22, 0), (0.8, 0.44, 0.65), WHITE, bevel=0.16),
                 box((0.32, 0.14, 0.2), (0.4, 0.28, 0.35), shade(WHITE, 0.9), bevel=0.1))


def bush():
    return merge(box((0, 0.3, 0), (0.9, 0.6, 0.8), WHITE, bevel=0.22),
                 box((0.3, 0.45, 0.1), (0.5, 0.5, 0.5), shade(WHITE, 1.08), bevel=0.16),
                 box((-0.3, 0.4, -0.1), (0.5, 0.45, 0.5), shade(WHITE, 0.94), bevel=0.15))


def ball(centre, radius, colour, rings=4, segments=7, squash=1.0):
    """A faceted ball: rings of flat quads between the poles."""
    m = Mesh()

    def at(ring, seg):
        lat = math.pi * ring / rings - math.pi / 2
        lon = 2 * math.pi * seg / segments + 0.3 * ring
        return add(centre, (radius * math.cos(lat) * math.cos(lon), radius * squash * math.sin(lat),
                            radius * math.cos(lat) * math.sin(lon)))

    for ring in range(rings):
        for seg in range(segments):
            a, b = at(ring, seg), at(ring, seg + 1)
            c, d = at(ring + 1, seg + 1), at(ring + 1, seg)
            mid = [(a[k] + b[k] + c[k] + d[k]) / 4 - centre[k] for k in range(3)]
            normal = normalise(tuple(mid))
            k = 0.94 if (ring + seg) % 2 else 1.0
            if ring == 0:
                m.triangle(a, c, d, shade(colour, k), normal)
            elif ring == rings - 1:
                m.triangle(a, b, d, shade(colour, k), normal)
            else:
                m.quad(a, b, c, d, shade(colour, k), normal)
    return m


SNOW = hex_colour("#f4f7fb")


def pine():
    """A fir for the snow: tiers of needles (the material's green) under caps of snow."""
    trunk = prism((0, 0.35, 0), 0.14, 0.7, 6, hex_colour("#6b4a30"), radius_top=0.1)
    tiers = []
    for base, radius, height in ((0.55, 0.9, 1.0), (1.15, 0.7, 0.9), (1.7, 0.48, 0.8)):
        tiers.append(cone((0, base, 0), radius, height, 8, WHITE))
        tiers.append(cone((0, base + height * 0.55, 0), radius * 0.47, height * 0.47, 8, SNOW, phase=0.7))
    return merge(trunk, *tiers)


def flowers():
    """A bed of soil with a row of flowers; the material colours the leaves."""
    parts = [box((0, 0.1, 0), (1.6, 0.2, 0.7), hex_colour("#6a4a33"), bevel=0.05),
             box((0, 0.215, 0), (1.45, 0.04, 0.56), hex_colour("#4a3324"), bevel=0.01)]
    petals = [hex_colour(c) for c in ("#ef6f6c", "#f4c542", "#ffffff", "#b07ad8", "#ef6f6c")]
    for i, x in enumerate((-0.56, -0.28, 0.0, 0.28, 0.56)):
        z = 0.1 if i % 2 else -0.1
        h = 0.42 + 0.08 * (i % 3)
        parts.append(plain_box((x, 0.22 + h / 2, z), (0.05, h, 0.05), WHITE))
        parts.append(plain_box((x + 0.07, 0.28 + h * 0.3, z), (0.14, 0.03, 0.08), WHITE))
        parts.append(ball((x, 0.24 + h, z), 0.11, petals[i], rings=3, segments=5, squash=0.6))
        parts.append(plain_box((x, 0.27 + h, z), (0.07, 0.05, 0.07), hex_colour("#f4c542")))
    return merge(*parts)


def pumpkin():
    body = ball((0, 0.3, 0), 0.42, hex_colour("#e8782a"), rings=4, segments=8, squash=0.72)
    stem = prism((0, 0.64, 0), 0.05, 0.16, 5, hex_colour("#5a6b2a"), radius_top=0.035)
    leaf = plain_box((0.1, 0.6, 0.05), (0.2, 0.03, 0.12), hex_colour("#6f8f34"))
    return merge(body, stem, leaf)


def hay_bale():
    straw = hex_colour("#e2c36a")
    parts = [box((0, 0.35, 0), (1.2, 0.7, 0.75), straw, bevel=0.1, top=shade(straw, 1.06))]
    for x in (-0.3, 0.3):
        parts.append(plain_box((x, 0.35, 0), (0.05, 0.72, 0.77), hex_colour("#8a6a3a")))
    return merge(*parts)


def snowman():
    parts = [ball((0, 0.42, 0), 0.45, SNOW, rings=4, segments=8),
             ball((0, 1.0, 0), 0.32, SNOW, rings=4, segments=8),
             ball((0, 1.45, 0), 0.22, SNOW, rings=4, segments=7),
             cone((0, 1.45, 0.2), 0.05, 0.22, 5, hex_colour("#f08a24")),
             prism((0, 1.73, 0), 0.17, 0.22, 8, hex_colour("#2a2a30"), radius_top=0.16),
             prism((0, 1.63, 0), 0.26, 0.03, 8, hex_colour("#2a2a30")),
             # The scarf takes the material's colour.
             prism((0, 1.27, 0), 0.25, 0.08, 8, WHITE)]
    for x in (-0.08, 0.08):
        parts.append(plain_box((x, 1.52, 0.2), (0.05, 0.05, 0.03), EYES))
    for y in (0.95, 1.08):
        parts.append(plain_box((0, y, 0.31), (0.05, 0.05, 0.03), EYES))
    return merge(*parts)


def barrel():
    wood = hex_colour("#a8703e")
    parts = [prism((0, 0.25, 0), 0.36, 0.5, 10, wood, radius_top=0.4, cap=False),
             prism((0, 0.75, 0), 0.4, 0.5, 10, shade(wood, 1.05), radius_top=0.36,
                   cap_colour=shade(wood, 0.85))]
    for y in (0.15, 0.5, 0.85):
        parts.append(prism((0, y, 0), 0.41 if y == 0.5 else 0.38, 0.06, 10, hex_colour("#4a4a52"), cap=False))
    return merge(*parts)


def props():
    return [Node("Brick", mesh=brick_block()), Node("Plank", mesh=planks()), Node("Bar", mesh=bars()),
            Node("Bucket", mesh=bucket()), Node("Tree", mesh=tree()), Node("Fence", mesh=fence()),
            Node("Rock", mesh=rock()), Node("Bush", mesh=bush()), Node("Pine", mesh=pine()),
            Node("Flowers", mesh=flowers()), Node("Pumpkin", mesh=pumpkin()), Node("HayBale", mesh=hay_bale()),
            Node("Snowman", mesh=snowman()), Node("Barrel", mesh=barrel())]


# ---------------------------------------------------------------------------
# A house's pieces: unit cubes about their middle. The outer skin lies on the
# cube's faces; a core a little inside it shows through the joints. Faces are
# single quads, so a house of a hundred pieces stays cheap to draw. The bottom,
# always on the ground or on the piece below, is left open.

MORTAR = hex_colour("#d9d3c7")
AXES = {"x": 0, "y": 1, "z": 2}


def face_quad(m, axis, sign, u, v, colour, offset=0.5, tilt=0.0):
    """A rectangle on the face of the unit cube across `axis` (+ or - by `sign`),
    spanning u and v, the other two axes in order (for y: x then z; otherwise
    the horizontal axis, then y). `tilt` moves the face's v-low edge out by that
    much (a lapped board); its normal follows."""
    a = AXES[axis]
    others = [k for k in range(3) if k != a]
    if a != 1:
        others = [others[0] if others[0] != 1 else others[1], 1]

    def point(pu, pv, out):
        p = [0.0, 0.0, 0.0]
        p[a] = sign * out
        p[others[0]] = pu
        p[others[1]] = pv
        return tuple(p)

    corners = [point(u[0], v[0], offset + tilt), point(u[1], v[0], offset + tilt),
               point(u[1], v[1], offset), point(u[0], v[1], offset)]
    normal = [0.0, 0.0, 0.0]
    normal[a] = sign * (v[1] - v[0])
    normal[others[1]] = tilt
    m.quad(*corners, colour, normalise(tuple(normal)))


def plain_box(centre, size, colour, skip_bottom=True):
    m = Mesh()
    h = [s / 2 for s in size]
    for a in range(3):
        for sign in (-1, 1):
            if skip_bottom and a == 1 and sign < 0:
                continue
            u_axis, v_axis = [k for k in range(3) if k != a]
            corners = []
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = list(centre)
                p[a] += sign * h[a]
                p[u_axis] += du * h[u_axis]
                p[v_axis] += dv * h[v_axis]
                corners.append(tuple(p))
            normal = [0, 0, 0]
            normal[a] = sign
            face = shade(colour, 1.06) if a == 1 else colour
            m.quad(*corners, face, tuple(normal))
    return m


SIDES = (("z", -1), ("z", 1), ("x", -1), ("x", 1))


def brick_course():
    """Two courses of bricks, the joints of one half a brick from the other's,
    round a mortar core; each brick a shade of the material's colour."""
    m = plain_box((0, 0, 0), (0.94, 0.97, 0.94), MORTAR)
    gap = 0.07
    tones = (0.86, 1.0, 0.93, 1.07, 0.9, 0.97, 1.03, 0.88)
    stretchers = ((-0.5, -gap / 2), (gap / 2, 0.5))
    halves = ((-0.5, -0.25 - gap / 2), (-0.25 + gap / 2, 0.25 - gap / 2), (0.25 + gap / 2, 0.5))
    n = 0
    for side, (axis, sign) in enumerate(SIDES):
        for course, (y0, y1) in enumerate(((-0.5, -gap / 2), (gap / 2, 0.5 - gap / 2))):
            # The courses swap at the corners, so the bond turns round them.
            bricks = stretchers if (course + (axis == "x")) % 2 == 0 else halves
            for u in bricks:
                face_quad(m, axis, sign, u, (y0, y1), shade(WHITE, tones[n % len(tones)]))
                n += 1
    for x in stretchers:
        face_quad(m, "y", 1, x, (-0.5, 0.5), shade(WHITE, 1.04 * tones[n % len(tones)]))
        n += 1
    return m


def wood_boards():
    """Three lapped boards a side between corner posts, planks across the top."""
    m = plain_box((0, 0, 0), (0.92, 0.97, 0.92), shade(WHITE, 0.45))
    tones = (0.95, 1.05, 0.9, 1.0)
    n = 0
    for axis, sign in SIDES:
        for b in range(3):
            y0 = -0.5 + b / 3
            face_quad(m, axis, sign, (-0.44, 0.44), (y0 + 0.015, y0 + 1 / 3 - 0.015),
                      shade(WHITE, tones[n % len(tones)]), offset=0.47, tilt=0.05)
            n += 1
    for x0 in (-0.5, -1 / 6, 1 / 6):
        face_quad(m, "y", 1, (x0 + 0.02, x0 + 1 / 3 - 0.02), (-0.5, 0.5), shade(WHITE, 1.08 * tones[n % 4]))
        n += 1
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.extend(plain_box((sx * 0.45, 0, sz * 0.45), (0.11, 1.0, 0.11), shade(WHITE, 0.75)))
    return m


def metal_sheet():
    """Corrugated sheet on each side between angle posts, a flat lid on top."""
    m = Mesh()
    ridges = 4
    span = 0.84
    for axis, sign in SIDES:
        points = [-span / 2 + span * k / (2 * ridges) for k in range(2 * ridges + 1)]
        for k in range(2 * ridges):
            out0 = 0.5 if k % 2 == 0 else 0.44
            out1 = 0.44 if k % 2 == 0 else 0.5
            a, b = points[k], points[k + 1]
            quad_on_side(m, axis, sign, (a, out0), (b, out1), (-0.47, 0.44), shade(WHITE, 1.0))
    face_quad(m, "y", 1, (-0.5, 0.5), (-0.5, 0.5), shade(WHITE, 1.1))
    # A band round the top edge, darker.
    for axis, sign in SIDES:
        face_quad(m, axis, sign, (-0.5, 0.5), (0.44, 0.5), shade(WHITE, 0.72), offset=0.51)
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.extend(plain_box((sx * 0.46, 0, sz * 0.46), (0.1, 1.0, 0.1), shade(WHITE, 0.66)))
    return m


def quad_on_side(m, axis, sign, start, end, v, colour):
    """A strip of a corrugated side from (u, out) `start` to `end`, v low to high."""
    a = AXES[axis]
    u_axis = 0 if a == 2 else 2

    def point(u, out, y):
        p = [0.0, y, 0.0]
        p[a] = sign * out
        p[u_axis] = u
        return tuple(p)

    corners = [point(start[0], start[1], v[0]), point(end[0], end[1], v[0]),
               point(end[0], end[1], v[1]), point(start[0], start[1], v[1])]
    du, dout = end[0] - start[0], end[1] - start[1]
    normal = [0.0, 0.0, 0.0]
    normal[a] = sign * du
    normal[u_axis] = -dout
    if normal[a] * sign < 0:
        normal = [-c for c in normal]
    m.quad(*corners, colour, normalise(tuple(normal)))


def plaster_block():
    """A smooth block with rounded edges: on a paint house the paint covers it."""
    return box((0, 0, 0), (1.0, 1.0, 1.0), WHITE, bevel=0.07, top=shade(WHITE, 1.04))


def pieces():
    return [Node("BrickCourse", mesh=brick_course()), Node("WoodBoards", mesh=wood_boards()),
            Node("MetalSheet", mesh=metal_sheet()), Node("PlasterBlock", mesh=plaster_block())]


# ---------------------------------------------------------------------------
# A house's finishing touches. Doors and windows stand on the front of a wall
# (their back at z = 0, facing -z); roofs sit on the top course.

FRAME = hex_colour("#f5f1e8")
GLASS = hex_colour("#8fc8ec")
GLASS_SHINE = hex_colour("#d4ecfa")
DOOR_WOOD = hex_colour("#8a5a34")
KNOB = hex_colour("#e8c04a")
GABLE = hex_colour("#efe4cf")
TILE = (1.0, 1.0, 1.0, 1.0)  # tinted by the roof's material
SHUTTER = hex_colour("#3f7a55")
CHIMNEY_BRICK = hex_colour("#a8523c")


def flat_box(x0, x1, y0, y1, z0, z1, colour):
    return plain_box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), colour,
                     skip_bottom=False)


def door():
    """A panelled wooden door in a white frame with a brass knob: 1 wide, 1 tall."""
    parts = [flat_box(-0.5, 0.5, 0.0, 1.0, -0.05, 0.0, FRAME),
             flat_box(-0.4, 0.4, 0.0, 0.92, -0.08, -0.05, DOOR_WOOD)]
    for y0, y1 in ((0.08, 0.42), (0.5, 0.84)):  # two raised panels
        parts.append(flat_box(-0.3, 0.3, y0, y1, -0.1, -0.08, shade(DOOR_WOOD, 1.12)))
    parts.append(box((0.27, 0.47, -0.12), (0.08, 0.08, 0.06), KNOB, bevel=0.02))
    return merge(*parts)


def window(shutters=False, snow=False):
    """A four-pane window in a white frame with a sill: 1 wide, 1 tall about
    its middle; shuttered or with snow on the sill and the head."""
    glass_half = 0.3 if shutters else 0.4
    parts = [flat_box(-glass_half - 0.08, glass_half + 0.08, -0.45, 0.45, -0.04, 0.0, FRAME),
             flat_box(-glass_half, glass_half, -0.37, 0.37, -0.05, -0.04, GLASS),
             # a glint across the upper left pane
             flat_box(-glass_half + 0.05, -0.05, 0.12, 0.3, -0.055, -0.05, GLASS_SHINE),
             flat_box(-0.03, 0.03, -0.37, 0.37, -0.08, -0.04, FRAME),
             flat_box(-glass_half, glass_half, -0.03, 0.03, -0.08, -0.04, FRAME),
             flat_box(-glass_half - 0.12, glass_half + 0.12, -0.52, -0.44, -0.12, 0.0, FRAME)]
    if shutters:
        for side in (-1, 1):
            x0, x1 = sorted((side * (glass_half + 0.1), side * 0.5))
            parts.append(flat_box(x0, x1, -0.42, 0.42, -0.06, 0.0, SHUTTER))
            for y in (-0.25, 0.0, 0.25):
                parts.append(flat_box(x0 + 0.02, x1 - 0.02, y - 0.03, y + 0.03, -0.08, -0.06,
                                      shade(SHUTTER, 1.2)))
    if snow:
        parts.append(box((0, -0.44, -0.07), (2 * glass_half + 0.28, 0.09, 0.16), SNOW, bevel=0.04))
        parts.append(box((0, 0.47, -0.05), (2 * glass_half + 0.22, 0.08, 0.12), SNOW, bevel=0.04))
    return merge(*parts)


def gable_roof(snow=False):
    """A gable roof over a unit footprint, its ridge along x, 1 tall: rows of
    tiles on both slopes (the material's colour) and plain gable ends."""
    m = Mesh()
    eave = 0.5
    rows = 4
    for side in (-1, 1):  # -1 faces the street
        normal = normalise((0.0, eave, side * 1.0))
        for r in range(rows):
            t0, t1 = r / rows, (r + 1) / rows
            z0, z1 = side * eave * (1 - t0), side * eave * (1 - t1)
            y0, y1 = t0, t1
            lip = 0.035  # each row stands a little out over the one below
            tone = 0.9 if r % 2 == 0 else 1.0
            colour = shade(TILE, tone)[:3] + (1.0,)
            m.quad((-0.5, y0, z0 + side * lip), (0.5, y0, z0 + side * lip), (0.5, y1, z1), (-0.5, y1, z1),
                   colour, normal)
            # the row's lower edge
            m.quad((-0.5, y0 - 0.03, z0 + side * lip), (0.5, y0 - 0.03, z0 + side * lip),
                   (0.5, y0, z0 + side * lip), (-0.5, y0, z0 + side * lip), shade(colour, 0.8),
                   (0.0, 0.0, float(side)))
    for end in (-1, 1):  # the gable ends, inset under the tiles
        x = end * 0.47
        m.triangle((x, 0.0, -eave + 0.04), (x, 0.0, eave - 0.04), (x, 0.92, 0.0), GABLE,
                   (float(end), 0.0, 0.0))
    m.extend(box((0, 1.0, 0), (1.02, 0.07, 0.09), shade(TILE, 0.75)[:3] + (1.0,), bevel=0.02))
    if snow:
        for side in (-1, 1):
            normal = normalise((0.0, eave, side * 1.0))
            lift = 0.06
            a, b = 0.35, 1.0  # from a little above the eaves to the ridge
            m.quad((-0.52, a, side * eave * (1 - a) + side * lift), (0.52, a, side * eave * (1 - a) + side * lift),
                   (0.52, b + lift, side * lift * 0.5), (-0.52, b + lift, side * lift * 0.5), SNOW, normal)
            # the snow's soft front edge
            m.quad((-0.52, a - 0.06, side * eave * (1 - a) + side * lift),
                   (0.52, a - 0.06, side * eave * (1 - a) + side * lift),
                   (0.52, a, side * eave * (1 - a) + side * lift), (-0.52, a, side * eave * (1 - a) + side * lift),
                   shade(SNOW, 0.92), (0.0, 0.0, float(side)))
    return m


def chimney():
    """A brick chimney with a capping stone, 1 tall from y = 0, 0.3 across."""
    return merge(box((0, 0.45, 0), (0.3, 0.9, 0.3), CHIMNEY_BRICK, bevel=0.02),
                 box((0, 0.93, 0), (0.38, 0.08, 0.38), hex_colour("#8d8b86"), bevel=0.02))


def house_parts():
    return [Node("Door", mesh=door()), Node("Window", mesh=window()),
            Node("ShutteredWindow", mesh=window(shutters=True)), Node("SnowyWindow", mesh=window(snow=True)),
            Node("GableRoof", mesh=gable_roof()), Node("SnowyRoof", mesh=gable_roof(snow=True)),
            Node("Chimney", mesh=chimney())]


# ---------------------------------------------------------------------------
# Writing .glb


def welded(m):
    """The mesh with identical vertices (place, normal and colour) shared, so a
    flat quad costs four vertices rather than six: a software rasteriser shades
    every vertex it is given."""
    out = Mesh()
    seen = {}
    for i in m.indices:
        key = (tuple(round(c, 5) for c in m.positions[i]), tuple(round(c, 4) for c in m.normals[i]),
               tuple(round(c, 4) for c in m.colours[i]))
        index = seen.get(key)
        if index is None:
            index = seen[key] = len(out.positions)
            out.positions.append(m.positions[i])
            out.normals.append(m.normals[i])
            out.colours.append(m.colours[i])
        out.indices.append(index)
    return out


class Glb:
    def __init__(self):
        self.binary = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "stackyard tools/make_models.py"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "accessors": [], "bufferViews": [], "buffers": []}

    def view(self, data, target=None):
        while len(self.binary) % 4:
            self.binary.append(0)
        view = {"buffer": 0, "byteOffset": len(self.binary), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.binary += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, component=5126, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        fmt = {5126: "f", 5123: "H"}[component]
        view = self.view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if bounds:
            rows = [v if width > 1 else (v,) for v in values]
            acc["min"] = [min(r[k] for r in rows) for k in range(width)]
            acc["max"] = [max(r[k] for r in rows) for k in range(width)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def mesh(self, name, m):
        m = welded(m)
        assert len(m.positions) < 65536, name
        prim = {"attributes": {
            "POSITION": self.accessor(m.positions, "VEC3", target=34962, bounds=True),
            "NORMAL": self.accessor(m.normals, "VEC3", target=34962),
            "COLOR_0": self.accessor(m.colours, "VEC4", target=34962),
        }, "indices": self.accessor(m.indices, "SCALAR", component=5123, target=34963), "mode": 4}
        self.doc["meshes"].append({"name": name, "primitives": [prim]})
        return len(self.doc["meshes"]) - 1

    def node(self, node):
        index = len(self.doc["nodes"])
        entry = {"name": node.name}
        self.doc["nodes"].append(entry)
        if any(node.translation):
            entry["translation"] = list(node.translation)
        if node.mesh is not None:
            entry["mesh"] = self.mesh(node.name, node.mesh)
        if node.children:
            entry["children"] = [self.node(child) for child in node.children]
        return index

    def animation(self, name, channels, node_index):
        anim = {"name": name, "samplers": [], "channels": []}
        for node, path, times, values in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            sampler = {"input": self.accessor(times, "SCALAR", bounds=True),
                       "output": self.accessor(values, kind), "interpolation": "LINEAR"}
            anim["samplers"].append(sampler)
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                     "target": {"node": node_index[node], "path": path}})
        self.doc.setdefault("animations", []).append(anim)

    def write(self, path):
        while len(self.binary) % 4:
            self.binary.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.binary)}]
        text = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.binary)
        with open(path, "wb") as f:
            f.write(struct.pack("<4sII", b"glTF", 2, total))
            f.write(struct.pack("<I4s", len(text), b"JSON") + text)
            f.write(struct.pack("<I4s", len(self.binary), b"BIN\0") + bytes(self.binary))
        return total


def write_model(path, roots, animations=None):
    glb = Glb()
    for root in roots:
        glb.doc["scenes"][0]["nodes"].append(glb.node(root))
    index = {n["name"]: i for i, n in enumerate(glb.doc["nodes"])}
    for name, channels in (animations or {}).items():
        glb.animation(name, channels, index)
    return glb.write(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "models"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, roots, animations in (("character.glb", [character()], clips()), ("props.glb", props(), None),
                                    ("pieces.glb", pieces(), None), ("house.glb", house_parts(), None)):
        size = write_model(os.path.join(args.out, name), roots, animations)
        print("%s: %d bytes" % (name, size))


if __name__ == "__main__":
    main()
