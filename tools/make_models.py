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
                 Tree, Fence, Rock, Bush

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
    parts = [box((x, 0.45, 0), (0.14, 0.9, 0.14), shade(WHITE, 0.92), bevel=0.03) for x in (-0.9, 0.0, 0.9)]
    parts += [box((0, y, 0), (2.0, 0.12, 0.07), WHITE, bevel=0.02) for y in (0.35, 0.7)]
    return merge(*parts)


def rock():
    return merge(box((0, 0.22, 0), (0.8, 0.44, 0.65), WHITE, bevel=0.16),
                 box((0.32, 0.14, 0.2), (0.4, 0.28, 0.35), shade(WHITE, 0.9), bevel=0.1))


def bush():
    return merge(box((0, 0.3, 0), (0.9, 0.6, 0.8), WHITE, bevel=0.22),
                 box((0.3, 0.45, 0.1), (0.5, 0.5, 0.5), shade(WHITE, 1.08), bevel=0.16),
                 box((-0.3, 0.4, -0.1), (0.5, 0.45, 0.5), shade(WHITE, 0.94), bevel=0.15))


def props():
    return [Node("Brick", mesh=brick_block()), Node("Plank", mesh=planks()), Node("Bar", mesh=bars()),
            Node("Bucket", mesh=bucket()), Node("Tree", mesh=tree()), Node("Fence", mesh=fence()),
            Node("Rock", mesh=rock()), Node("Bush", mesh=bush())]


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
    for name, roots, animations in (("character.glb", [character()], clips()), ("props.glb", props(), None)):
        size = write_model(os.path.join(args.out, name), roots, animations)
        print("%s: %d bytes" % (name, size))


if __name__ == "__main__":
    main()
