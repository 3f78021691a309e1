#!/usr/bin/env python3
"""Checks the include graph between source folders.

Every folder under platform/, game/ and app/ is a node; a quoted include of a
header in another folder is an arrow. The check fails on an arrow up a layer
(platform -> game or app, game -> app) and on any cycle between folders, in
every layer (a layer's root folder counts as one of its folders).
Usage: check_layers.py ROOT [--print]
"""
import os
import re
import sys

LAYERS = {"platform": 0, "game": 1, "app": 2}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:platform|game|app)/[^"]+)"', re.M)


def folder_of(path):
    return os.path.dirname(path) or "."


def scan(root):
    edges = {}
    for layer in LAYERS:
        for base, _, files in os.walk(os.path.join(root, layer)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".hpp", ".inc")):
                    continue
                full = os.path.join(base, name)
                here = folder_of(os.path.relpath(full, root))
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    there = folder_of(target)
                    if there != here:
                        edges.setdefault(here, {}).setdefault(there, []).append(
                            os.path.relpath(full, root))
    return edges


def cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    nodes = set(edges) | {w for targets in edges.values() for w in targets}
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    show = False
    for arg in argv[2:]:
        if arg == "--print":
            show = True
        else:
            print(f"check_layers: unknown argument {arg!r}", file=sys.stderr)
            return 2
    edges = scan(root)
    if show:
        for here in sorted(edges):
            parts = ", ".join(f"{t}({len(f)})" for t, f in sorted(edges[here].items()))
            print(f"{here} -> {parts}")
    faults = []
    for here, targets in sorted(edges.items()):
        for there, files in sorted(targets.items()):
            if LAYERS[there.split("/")[0]] > LAYERS[here.split("/")[0]]:
                faults.append(f"{here} -> {there}: up a layer (in {files[0]})")
    for group in cycles(edges):
        inside = [f"{h} -> {t} (in {edges[h][t][0]})"
                  for h in group for t in sorted(edges[h]) if t in group]
        faults.append("cycle between " + ", ".join(group) + ": " + "; ".join(inside))
    for fault in faults:
        print(f"check_layers: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
