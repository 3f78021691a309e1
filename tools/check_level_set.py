#!/usr/bin/env python3
"""Checks the shipped level set as a whole: twelve levels or more, no two laid
out alike (the same supply zones, kind for kind, within a metre of each
other), at least three visual themes, three paint levels and two levels of
two floors. Prints one line a level and exits 1 naming what falls short.

    python3 tools/check_level_set.py [CONTENT_DIR]

Standard library only.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WANTED = {"levels": 12, "themes": 3, "paint": 3, "two floors": 2}
NEAR = 1.0  # metres: two zones of one kind this close stand in the same place


def read(path):
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    try:
        return json.loads(text)
    except ValueError as e:
        sys.exit("check_level_set: %s: not JSON (%s)" % (path, e))


def walk(node, origin=(0.0, 0.0, 0.0)):
    """Every object with its world position (levels place objects without rotation
    or scale above zones, gates and checkpoints)."""
    p = node.get("transform", {}).get("position", [0, 0, 0])
    here = tuple(o + v for o, v in zip(origin, p))
    yield node, here
    for child in node.get("children", []):
        yield from walk(child, here)


def describe(level):
    zones, theme, paint, floors = [], None, False, 0
    for node, at in walk(level["root"]):
        for component in node.get("components", []):
            kind, fields = component.get("type"), component.get("fields", {})
            if kind == "ZoneDisplay":
                supplies = fields.get("myIndex", 0)
                if supplies != 3:
                    supplies = next((i for i, k in enumerate(("brick", "metal", "wood")) if fields.get(k)), -1)
                zones.append(((supplies, fields.get("colorIndex", 0) if supplies == 3 else 0), at[0], at[2]))
            elif kind == "GateDisplay":
                paint = paint or bool(fields.get("paint"))
            elif kind == "FloorChecker":
                floors = max(floors, fields.get("myFloor", 0) + 1)
            elif kind == "ShapeRenderer" and node.get("name") == "Ground":
                theme = fields.get("material")
    return {"zones": zones, "theme": theme, "paint": paint, "floors": max(floors, 1)}


def alike(a, b):
    def covered(xs, ys):
        return all(any(k == j and math.hypot(x - u, z - w) <= NEAR for j, u, w in ys) for k, x, z in xs)
    return len(a) == len(b) and covered(a, b) and covered(b, a)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content")
    folder = os.path.join(content, "levels")
    files = sorted(f for f in os.listdir(folder) if f.endswith(".json"))
    levels = [(f, describe(read(os.path.join(folder, f)))) for f in files]
    for name, d in levels:
        print("%s: %d zones, theme %s%s%s" % (name, len(d["zones"]), d["theme"],
                                              ", paint" if d["paint"] else "",
                                              ", %d floors" % d["floors"] if d["floors"] > 1 else ""))
    found = {"levels": len(levels), "themes": len({d["theme"] for _, d in levels}),
             "paint": sum(d["paint"] for _, d in levels), "two floors": sum(d["floors"] > 1 for _, d in levels)}
    faults = ["%s: %d, wanted at least %d" % (what, found[what], most)
              for what, most in WANTED.items() if found[what] < most]
    for i, (a, da) in enumerate(levels):
        for b, db in levels[i + 1:]:
            if alike(da["zones"], db["zones"]):
                faults.append("%s and %s are laid out alike (the same zones in the same places)" % (a, b))
    for fault in faults:
        print("check_level_set: " + fault)
    if not faults:
        print("check_level_set: %(levels)d levels, %(themes)d themes, %(paint)d paint levels, "
              "%(two floors)d of two floors, no two laid out alike" % found)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
