#!/usr/bin/env python3
"""Renders the menu, play and the finish panel of some shipped levels to PNG
with `stackyard shot`, at the window shapes the game is made for: a 540x960
phone, a 1080x1920 one, a 1920x1080 desktop window and a narrow 390x844 phone.

    python3 tools/screenshots.py [--stackyard PATH] [--out DIR] [--levels 1,5] [--seed 1]
                                 [--sizes 540x960,1080x1920,1920x1080,390x844]

For each level the saved progress is set to that level (a store file in a
temporary data folder), the simulator finds when the autopilot's race is
decided, and three shots follow: the menu before the first tap (no input at
all), the race about two thirds of the way through, and the finish panel once
it has faded in, at each size. Files: DIR/levelNN-WxH-menu.png, -play.png,
-finish.png.
Standard library only.
"""

import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FADE_SECONDS = 1.9  # the finish panel fades in over 2 s and takes presses after it


def seeded_data_dir(level_number):
    """A data folder whose store holds "Level" = level_number (counted from 0),
    in the layout the game's SQLite store keeps."""
    folder = tempfile.mkdtemp(prefix="stackyard-shots-")
    db = sqlite3.connect(os.path.join(folder, "store.db"))
    db.executescript("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version = 1;")
    db.execute("INSERT INTO kv(key, value) VALUES(?, ?)", ("Level", level_number))
    db.commit()
    db.close()
    return folder


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("screenshots: %s failed: %s" % (" ".join(args[:2]), done.stderr.strip()))
    return done.stdout


def decided_at(stackyard, content, level_number, seed):
    """Game time at which the autopilot's race on that level is decided."""
    trace = os.path.join(seeded_data_dir(level_number), "trace.jsonl")
    run([stackyard, "sim", "--content", content, "--data-dir", os.path.dirname(trace), "--seed", str(seed),
         "--levels", "1", "--trace", trace])
    with open(trace, encoding="utf-8") as lines:
        for line in lines:
            event = json.loads(line)
            if event.get("type") == "outcome":
                return event["t"], event["outcome"]
    sys.exit("screenshots: level %d was never decided" % (level_number + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stackyard", default=os.path.join(ROOT, "build", "debug", "app", "stackyard"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "screenshots"))
    parser.add_argument("--levels", default="1,5", help="comma-separated level numbers, counted from 1")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sizes", default="540x960,1080x1920,1920x1080,390x844",
                        help="comma-separated WIDTHxHEIGHT picture sizes")
    args = parser.parse_args()
    if not os.access(args.stackyard, os.X_OK):
        sys.exit("screenshots: no stackyard at %s (build it, or give --stackyard)" % args.stackyard)
    os.makedirs(args.out, exist_ok=True)
    idle = os.path.join(tempfile.mkdtemp(prefix="stackyard-shots-"), "idle.txt")
    with open(idle, "w", encoding="utf-8") as f:
        f.write("# no input: the menu stays up\n")
    for level in [int(n) for n in args.levels.split(",")]:
        number = level - 1
        end, outcome = decided_at(args.stackyard, args.content, number, args.seed)
        moments = [("menu", 1.0, idle), ("play", end * 0.65, None), ("finish", end + FADE_SECONDS, None)]
        for size in args.sizes.split(","):
            for name, at, script in moments:
                out = os.path.join(args.out, "level%02d-%s-%s.png" % (level, size, name))
                command = [args.stackyard, "shot", "--content", args.content, "--data-dir",
                           seeded_data_dir(number), "--seed", str(args.seed), "--at", "%.3f" % at,
                           "--size", size, "--out", out]
                if script:
                    command += ["--script", script]
                run(command)
                print("%s (level %d, %.1f s%s)" % (out, level, at, ", " + outcome if name == "finish" else ""))


if __name__ == "__main__":
    main()
