#!/usr/bin/python3
"""Copies the content tree for the browser build's package (called by the
wasm build).

    pack_content.py CONTENT_DIR OUT_DIR

The JSON files go in without their comments and the whitespace between
tokens: the same values in less than half the bytes, which the page stores,
reads from the worker's cache and copies into the game's memory on every
start. A file that is not plain JSON once stripped goes in as it is. README
files stay out; every other file is copied as it is. OUT_DIR is replaced
whole, so a file removed from the content leaves the package too.
"""
import json
import os
import re
import shutil
import sys

# A string (with its escapes), a comment, a run of whitespace, or anything else.
TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|//[^\n]*|/\*.*?\*/|\s+|[^"/\s]+|/', re.S)


def stripped(text):
    kept = []
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if token.startswith(("//", "/*")) or token.isspace():
            continue
        kept.append(token)
    return "".join(kept)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pack_content.py CONTENT_DIR OUT_DIR")
    source, out = sys.argv[1:]
    if not os.path.isdir(source):
        sys.exit(f"pack_content: {source} is not a folder")
    building = out.rstrip("/") + ".new"
    shutil.rmtree(building, ignore_errors=True)
    for folder, _, names in os.walk(source):
        into = os.path.join(building, os.path.relpath(folder, source))
        os.makedirs(into, exist_ok=True)
        for name in sorted(names):
            if name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            target = os.path.join(into, name)
            if not name.endswith(".json"):
                shutil.copyfile(path, target)
                continue
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            small = stripped(text)
            try:
                json.loads(small)
            except ValueError:
                small = text  # the game's reader takes more than plain JSON: left to it
            with open(target, "w", encoding="utf-8") as handle:
                handle.write(small)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(building, out)


if __name__ == "__main__":
    main()
