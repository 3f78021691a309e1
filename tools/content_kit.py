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


def luminance(color):
    """The relative luminance of "#rrggbb[aa]" (sRGB), 0 for black to 1 for white."""
    channels = [int(color[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# Every label stands off whatever lies behind it with an outline in proportion
# to its size: a dark one (and a soft shadow under it) round light text, a
# light one round dark text.
OUTLINE_COLOUR = "#14202e"
LIGHT_OUTLINE_COLOUR = "#fff8e8"
SHADOW_COLOUR = "#00000070"


def text(value, size=32, color="#ffffff", align="Center", id=None, rich=False, outlined=True):
    fields = {}
    if outlined:
        light = luminance(color) > 0.3
        fields = {"outlineWidth": float("%.3g" % (size * 0.075)),
                  "outlineColor": OUTLINE_COLOUR if light else LIGHT_OUTLINE_COLOUR}
        if light:
            fields.update(shadowOffset=[0, -float("%.3g" % (size * 0.06))], shadowColor=SHADOW_COLOUR)
    return comp("RichText" if rich else "Text", id=id, text=value, fontSize=size, color=color,
                alignment=align, **fields)


def image(color="#ffffff", sprite=None, id=None, press_target=True, filled=False, fill=1.0, corner=0, depth=0):
    """A plain-colour image may round its corners and stand `depth` proud (a button)."""
    fields = {"color": color}
    if corner:
        fields["cornerRadius"] = corner
    if depth:
        fields["depth"] = depth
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
