#!/usr/bin/env python3
"""The pinned traces: runs `stackyard sim ARGS --trace FILE` for the runs named
in tests/fixtures/trace-digests.txt and compares each trace's sha256 with the
pinned one. Shared by the ctest (check), scripts/pin-traces (update) and the
browser phase (the wasm simulator, run under node).

    trace_digests.py check  NAME --binary PATH [--keep DIR]
    trace_digests.py update [--binary PATH] [--wasm PATH]
"""
import argparse
import hashlib
import os
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DIGESTS = ROOT / "tests" / "fixtures" / "trace-digests.txt"
CONTENT = ROOT / "content"


def read_pins():
    """The file's lines: comments kept as they are, pins as [name, digest, args]."""
    lines = []
    for number, line in enumerate(DIGESTS.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            lines.append(line)
            continue
        fields = line.split(None, 2)
        if len(fields) != 3 or len(fields[1]) != 64:
            sys.exit(f"{DIGESTS}:{number}: expected 'NAME SHA256 ARGS', got {line!r}")
        lines.append(fields)
    return lines


def pins(lines):
    return {entry[0]: entry for entry in lines if isinstance(entry, list)}


def command_for(name, args, binary):
    """The command that plays a pinned run; wasm-* runs go through node."""
    prefix = ["node", str(binary)] if name.startswith("wasm-") else [str(binary)]
    return prefix + ["sim"] + shlex.split(args) + ["--content", str(CONTENT)]


def play(name, args, binary, trace):
    command = command_for(name, args, binary) + ["--trace", str(trace)]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0 or not trace.exists():
        sys.exit(f"{name}: '{shlex.join(command)}' failed (exit {result.returncode}): "
                 f"{result.stderr.strip()[-400:]}")
    return hashlib.sha256(trace.read_bytes()).hexdigest()


def check(name, binary, keep):
    entry = pins(read_pins()).get(name)
    if entry is None:
        sys.exit(f"{DIGESTS}: no pinned run named {name!r}")
    _, pinned, args = entry
    keep.mkdir(parents=True, exist_ok=True)
    trace = keep / f"trace-{name}.jsonl"
    digest = play(name, args, binary, trace)
    if digest == pinned:
        print(f"{name}: trace sha256 {digest} as pinned")
        return 0
    shown = shlex.join(command_for(name, args, binary))
    print(f"""{name}: the trace of `{shown}` changed:
  pinned  {pinned}
  now     {digest}
The game plays differently. The new trace is kept at {trace}. To see the first
differing line, play the same run on a build of the last good commit (e.g. main)
and compare:  cmp OLD.jsonl {trace}   (or: diff OLD.jsonl {trace} | head)
If the change is intended, run scripts/pin-traces and say why in the commit message.""",
          file=sys.stderr)
    return 1


def update(binary, wasm):
    lines = read_pins()
    changed = 0
    with tempfile.TemporaryDirectory(prefix="stackyard-pin-") as folder:
        for entry in lines:
            if not isinstance(entry, list):
                continue
            name, pinned, args = entry
            runner = wasm if name.startswith("wasm-") else binary
            if not runner.exists():
                print(f"{name}: skipped, no {runner} (build it first); pinned {pinned} kept")
                continue
            digest = play(name, args, runner, Path(folder) / f"{name}.jsonl")
            if digest == pinned:
                print(f"{name}: unchanged {digest}")
            else:
                print(f"{name}: CHANGED {pinned} -> {digest}")
                entry[1] = digest
                changed += 1
    if changed:
        width = max(len(e[0]) for e in lines if isinstance(e, list))
        text = "".join((f"{e[0]:<{width + 3}}{e[1]}  {e[2]}" if isinstance(e, list) else e) + "\n"
                       for e in lines)
        DIGESTS.write_text(text)
        print(f"{DIGESTS.relative_to(ROOT)}: {changed} digest(s) updated; "
              "the commit that carries them says why the game plays differently")
    else:
        print(f"{DIGESTS.relative_to(ROOT)}: every digest as pinned")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="action", required=True)
    c = sub.add_parser("check")
    c.add_argument("name")
    c.add_argument("--binary", type=Path, required=True)
    c.add_argument("--keep", type=Path, default=Path(tempfile.gettempdir()) / "stackyard-traces")
    u = sub.add_parser("update")
    u.add_argument("--binary", type=Path, default=ROOT / "build" / "release" / "app" / "stackyard")
    u.add_argument("--wasm", type=Path,
                   default=ROOT / "build" / "web" / "cmake" / "app" / "web" / "stackyard-sim.js")
    options = parser.parse_args()
    if options.action == "check":
        return check(options.name, options.binary, options.keep)
    return update(options.binary, options.wasm)


if __name__ == "__main__":
    sys.exit(main())
