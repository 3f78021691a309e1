#!/usr/bin/env python3
"""Serves the browser build (build/web/site) for scripts/web serve.

Sends each file's gzip copy (FILE.gz, made by scripts/web) to browsers that
accept gzip, with the right types for .wasm and .data, and asks browsers not
to cache, so a rebuilt site is what the next reload gets.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
}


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
        zipped = path + ".gz"
        use_gzip = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(zipped)
        try:
            handle = open(zipped if use_gzip else path, "rb")
        except OSError:
            self.send_error(404, "not readable")
            return None
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if use_gzip:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(handle.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return handle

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
