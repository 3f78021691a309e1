#!/usr/bin/env python3
"""Serves the browser build (build/web/site) for scripts/web serve.

Sends each file's brotli or gzip copy (FILE.br, FILE.gz, made by scripts/web)
to browsers that accept it, with the right Content-Encoding and types. Files
with a content hash in their names (stackyard.1a2b3c4d5e.wasm) never change,
so browsers may keep them a year without asking; the rest (index.html, sw.js,
the manifest) are checked on every visit, and an unchanged one costs a
304 Not Modified.
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
# Best first; a copy is used when the browser lists its name in Accept-Encoding.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings a browser's Accept-Encoding allows (a q=0 forbids one)."""
    names = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        if not re.search(r"q\s*=\s*0(\.0*)?\s*$", params.strip()):
            names.add(name.strip().lower())
    return names


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        kind = TYPES.get(os.path.splitext(name)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404, "not part of the site")
            return None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        encoding, sent = None, path
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(path + suffix):
                encoding, sent = coding, path + suffix
                break
        try:
            handle = open(sent, "rb")
        except OSError:
            self.send_error(404, "not readable")
            return None
        stat = os.fstat(handle.fileno())
        # One validator a file and encoding (the copies differ in bytes), from
        # what is in it: a file rewritten within one tick of the clock, at the
        # same size, is still a new file. A hashed name says it already.
        if HASHED.search(name):
            content = name
        else:
            content = hashlib.sha256(handle.read()).hexdigest()[:16]
            handle.seek(0)
        tag = f'"{content}-{encoding or "identity"}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            handle.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_caching(name)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_caching(name)
        self.end_headers()
        return handle

    def send_caching(self, name):
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("site")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve_site: {args.site} has no index.html (run scripts/web)")
    handler = lambda *a, **k: SiteHandler(*a, directory=args.site, **k)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.quiet = args.quiet
    shown = args.bind if args.bind != "0.0.0.0" else "every interface"
    print(f"serving {args.site} on {shown}, port {server.server_address[1]} "
          f"(http://{'127.0.0.1' if args.bind == '0.0.0.0' else args.bind}:{server.server_address[1]}/)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
