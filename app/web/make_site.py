#!/usr/bin/python3
"""Lays out the browser build's site (called by scripts/web).

    make_site.py BUILT_DIR PAGE_DIR SITE_DIR

BUILT_DIR holds stackyard.js/.wasm/.data from the wasm build, PAGE_DIR is
app/web/site. The files that change with a build get their content's hash in
their names (stackyard.1a2b3c4d5e.wasm), so a server may let browsers keep
them for a year; index.html, sw.js and the manifest keep fixed names and are
checked on every visit. The service worker caches one version's files under
that version's name. Every file gets a brotli (.br) and a gzip (.gz) copy for
servers that send what the browser accepts. Prints the files as JSON lines.
"""
import gzip
import hashlib
import json
import os
import struct
import sys
import zlib

import brotli

BACKGROUND = (0x1B, 0x25, 0x30)  # the loading screen's colour


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def png(size, pixel):
    """An RGB PNG of size x size, pixel(x, y) -> (r, g, b)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size, inner):
    """A gate of bricks being filled bottom-up on the loading screen's colour;
    the wall spans `inner` of the width (a maskable icon keeps it in the
    middle 60 %, the part every launcher's mask shows)."""
    wall = size * inner
    left = (size - wall) / 2
    rows = 5
    brick_h = wall / rows
    gap = max(1.0, size / 96)
    colours = [(0xC8, 0x4B, 0x31), (0xC8, 0x4B, 0x31), (0x9A, 0xA5, 0xAE), (0xB0, 0x7A, 0x46), (0xF2, 0xB2, 0x33)]

    def pixel(x, y):
        u, v = x + 0.5 - left, (size - y - 0.5) - left  # v from the wall's bottom
        if not (0 <= u < wall and 0 <= v < wall):
            return BACKGROUND
        row = int(v // brick_h)
        if row == rows - 1 and u > wall * 0.5:
            return BACKGROUND  # the top row is half built
        across = u + (wall / 8 if row % 2 else 0)
        if v - row * brick_h < gap or across % (wall / 4) < gap:
            return BACKGROUND
        return colours[row]

    return png(size, pixel)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_site.py BUILT_DIR PAGE_DIR SITE_DIR")
    built, page, site = sys.argv[1:]
    os.makedirs(site, exist_ok=True)
    files = {}  # URL path -> bytes

    def hashed(name, data):
        stem, ext = os.path.splitext(name)
        path = f"{stem}.{digest(data)}{ext}"
        files[path] = data
        return path

    names = {}
    sizes = {}
    for name in ("stackyard.wasm", "stackyard.data", "stackyard.js"):
        with open(os.path.join(built, name), "rb") as handle:
            data = handle.read()
        names[name] = hashed(name, data)
        sizes[names[name]] = len(data)

    icons = {
        "icon-192.png": icon(192, 0.72),
        "icon-512.png": icon(512, 0.72),
        "icon-maskable-512.png": icon(512, 0.56),
    }
    for name, data in icons.items():
        names[name] = hashed(name, data)

    with open(os.path.join(page, "loader.js"), encoding="utf-8") as handle:
        loader = handle.read()
    for marker, value in (("/*FILES*/{}", names), ("/*SIZES*/{}", sizes)):
        if marker not in loader:
            sys.exit(f"make_site: {page}/loader.js has no {marker}")
        loader = loader.replace(marker, json.dumps(value, sort_keys=True))

    manifest = {
        "name": "Stackyard",
        "short_name": "Stackyard",
        "description": "Race your rivals to fill your building site, brick by brick.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": "#1b2530",
        "theme_color": "#1b2530",
        "icons": [
            {"src": names["icon-192.png"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": names["icon-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": names["icon-maskable-512.png"], "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    files["manifest.webmanifest"] = (json.dumps(manifest, indent=1) + "\n").encode()

    with open(os.path.join(page, "index.html"), encoding="utf-8") as handle:
        index = handle.read()
    # The loader goes into the page itself: one round trip less before the
    # downloads start.
    tag = '<script src="loader.js"></script>'
    if tag not in index or "icon-192.png" not in index:
        sys.exit(f"make_site: {page}/index.html has no {tag} or icon-192.png")
    index = index.replace(tag, "<script>\n" + loader + "</script>")
    # The game's files are asked for as the page's head is read, before the
    # browser has laid out the page and run the loader (which takes them over
    # with fetch, in the same mode); not by a browser without WebGL 2.
    wanted = json.dumps([names[name] for name in ("stackyard.wasm", "stackyard.data", "stackyard.js")])
    preloads = ("<script>if (window.WebGL2RenderingContext) for (const name of " + wanted + ") {\n"
                "  const link = document.createElement(\"link\");\n"
                "  link.rel = \"preload\"; link.as = \"fetch\"; link.crossOrigin = \"anonymous\"; link.href = name;\n"
                "  document.head.appendChild(link);\n}</script>\n")
    if "<title>" not in index:
        sys.exit(f"make_site: {page}/index.html has no <title>")
    index = index.replace("<title>", preloads + "<title>", 1)
    index = index.replace("icon-192.png", names["icon-192.png"])
    files["index.html"] = index.encode()

    # The worker's version is the whole site's; a new build is a new worker.
    version = digest(b"".join(path.encode() + digest(data).encode() for path, data in sorted(files.items())))
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as handle:
        worker = handle.read()
    cached = ["./"] + sorted(p for p in files if p != "index.html")  # sw.js is not in files yet
    for marker, value in (("/*VERSION*/\"\"", json.dumps(version)), ("/*FILES*/[]", json.dumps(cached))):
        if marker not in worker:
            sys.exit(f"make_site: {page}/sw.js has no {marker}")
        worker = worker.replace(marker, value)
    files["sw.js"] = worker.encode()

    for path, data in sorted(files.items()):
        with open(os.path.join(site, path), "wb") as handle:
            handle.write(data)
        packed_br = brotli.compress(data, quality=11)
        packed_gz = gzip.compress(data, compresslevel=9, mtime=0)
        # A copy only where it is smaller: a PNG is already compressed.
        if len(packed_br) < len(data):
            with open(os.path.join(site, path + ".br"), "wb") as handle:
                handle.write(packed_br)
        if len(packed_gz) < len(data):
            with open(os.path.join(site, path + ".gz"), "wb") as handle:
                handle.write(packed_gz)
        print(json.dumps({"file": path, "bytes": len(data), "br": min(len(packed_br), len(data)),
                          "gzip": min(len(packed_gz), len(data))}))


if __name__ == "__main__":
    main()
