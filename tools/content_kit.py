"""Small builders for content JSON: objects, components, widgets, PNG sprites.

The game's content is plain JSON read through each component's field
description; these helpers only save typing and keep the generator readable.
Standard library only.
"""

import json
import math
import os
import struct
import zlib


def obj(name, *, id=None, tag=None, active=True, pos=None, rot=None, scale=None,
        comps=None, children=None):
    """One scene object. Keys left at their defaults are left out."""
    o = {}
    if id:
        o["id"] = id
    o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        t["scale"] = [round(v, 4) for v in scale]
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, id=None, enabled=True, **fields):
    c = {}
    if id:
        c["id"] = id
    c["type"] = type_
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def template_ref(path):
    return {"template": path}


def press(component, operation):
    return {"component": component, "operation": operation}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100),
         pos=(0, 0), id=None):
    """A UiBox component."""
    anchor_max = anchor_min if anchor_max is None else anchor_max
    return comp("UiBox", id=id, anchorLow=list(anchor_min), anchorHigh=list(anchor_max),
                pivot=list(pivot), addedSize=list(size), offset=list(pos))


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def widget(name, layout, comps=(), children=None, **kw):
    """A UI object: its UiBox first, then its parts."""
    return obj(name, comps=[layout, *comps], children=children, **kw)


def text(value, size=32, color="#ffffff", align="Center", id=None, rich=False):
    return comp("RichText" if rich else "Text", id=id, text=value, fontSize=size, color=color,
                alignment=align)


def image(color="#ffffff", sprite=None, id=None, press_target=True, filled=False, fill=1.0):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if not press_target:
        fields["pressTarget"] = False
    if filled:
        fields["filled"] = True
        fields["fillFraction"] = fill
    return comp("Image", id=id, **fields)


def mesh(shape, material, id=None, visible=True, casts=True):
    """A primitive mesh; `casts=False` for flat things on the ground, which
    would only shadow themselves."""
    fields = {"mesh": shape, "material": material}
    if not visible:
        fields["visible"] = False
    if not casts:
        fields["castsShadows"] = False
    return comp("ShapeRenderer", id=id, **fields)


def box_collider(size=(1, 1, 1), center=(0, 0, 0), trigger=False, id=None):
    fields = {"size": list(size)}
    if any(center):
        fields["center"] = list(center)
    if trigger:
        fields["isTrigger"] = True
    return comp("BoxVolume", id=id, **fields)


def write_json(root, relative, data, header=None):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        if header:
            for line in header.strip().splitlines():
                f.write("// " + line + "\n")
        f.write(body + "\n")


# PNG sprites, drawn by coverage so edges are smooth.

def _png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(root, relative, width, height, shade):
    """`shade(x, y)` (pixel centres, y down) gives (r, g, b, a) in 0..1."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b, a = shade(x + 0.5, y + 0.5)
            row += [int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a)]
        rows.append(row)
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(_png(width, height, rows))


def coverage(distance_inside):
    """Antialiased edge: 1 inside, 0 outside, over one pixel."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def disc(cx, cy, radius):
    return lambda x, y: coverage(radius - math.hypot(x - cx, y - cy))
