#!/usr/bin/env python3
"""Renders every shipped level at the screen shapes the game is played on (a
narrow 390x844 phone, a tall 1080x2400 one, 1080x1920, 540x960 and a
1536x2048 tablet) to PNG with `stackyard shot`, at six moments each: the
menu, the start (just after GO), the middle of the race, the first delivery
into the player's house, the win panel and the loss panel.

    python3 tools/screenshots.py [--stackyard PATH] [--content DIR] [--out DIR]
                                 [--levels 1,5] [--sizes 390x844,540x960] [--seed 1] [--jobs 4]

For each level the saved progress is set to that level (a store file in a
temporary data folder). One simulated run with the expert autopilot gives the
moments of the start, the first delivery and the win (its trace); another in
which the player taps to play and then stands still gives the loss. The menu
is shot before the first tap (no input at all). Files:
DIR/levelNN-WxH-{menu,start,race,delivery,win,loss}.png; each line printed
names a picture and what it shows. Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIZES = "390x844,1080x2400,1080x1920,540x960,1536x2048"
FADE_SECONDS = 1.9  # the finish panel fades in over 2 s and takes presses after it
AFTER_GO = 0.4      # the start: GO has gone, nobody has reached a zone yet
INTO_DELIVERY = 0.3  # a few pieces in, the carrier still in the doorway
COUNT_LABEL = "MainCanvas/InGame/Bar/Count"  # the player's placed / total


def fail(message):
    sys.exit("screenshots: " + message)


def seeded_data_dir(scratch, level_number):
    """A data folder whose store holds "Level" = level_number (counted from 0),
    in the layout the game's SQLite store keeps."""
    folder = tempfile.mkdtemp(prefix="data-", dir=scratch)
    db = sqlite3.connect(os.path.join(folder, "store.db"))
    db.executescript("CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version = 1;")
    db.execute("INSERT INTO kv(key, value) VALUES(?, ?)", ("Level", level_number))
    db.commit()
    db.close()
    return folder


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode not in (0, 1) or (done.returncode == 1 and args[1] != "sim"):
        fail("%s failed: %s" % (" ".join(args[:2]), done.stderr.strip()))
    return done


def traced(stackyard, content, scratch, level_number, seed, script=None):
    """The trace of one level's run, as a list of events."""
    data = seeded_data_dir(scratch, level_number)
    trace = os.path.join(data, "trace.jsonl")
    command = [stackyard, "sim", "--content", content, "--data-dir", data, "--seed", str(seed),
               "--levels", "1", "--trace", trace]
    if script:
        command += ["--script", script]
    run(command)
    with open(trace, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines]


def moments(stackyard, content, scratch, level_number, seed, idle, stand_still):
    """(name, game time, script, what it shows) of each picture of a level."""
    events = traced(stackyard, content, scratch, level_number, seed)
    start = next((e["t"] for e in events if e.get("type") == "analytics" and e.get("status") == "start"), None)
    end = next(((e["t"], e["outcome"]) for e in events if e.get("type") == "outcome"), None)
    if start is None or end is None:
        fail("level %d was never started and decided by the autopilot" % (level_number + 1))
    delivery = next((e["t"] for e in events if e.get("type") == "label" and e.get("object") == COUNT_LABEL
                     and e["t"] > start and not e["text"].startswith("0/")), None)
    shots = [("menu", 1.0, idle, "the menu"),
             ("start", start + AFTER_GO, None, "just after GO"),
             ("race", start + (end[0] - start) * 0.65, None, "the race, two thirds through")]
    if delivery is not None:
        shots.append(("delivery", delivery + INTO_DELIVERY, None, "the first pieces into the player's house"))
    finish = "win" if end[1] == "complete" else "loss"
    shots.append((finish, end[0] + FADE_SECONDS, None, "the autopilot's %s" % end[1]))
    if finish == "win":
        lost = traced(stackyard, content, scratch, level_number, seed, stand_still)
        fail_at = next((e["t"] for e in lost if e.get("type") == "outcome" and e["outcome"] == "fail"), None)
        if fail_at is not None:
            shots.append(("loss", fail_at + FADE_SECONDS, stand_still, "a loss (the player never moves)"))
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stackyard", default=os.path.join(ROOT, "build", "release", "app", "stackyard"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "screenshots"))
    parser.add_argument("--levels", default=None, help="comma-separated level numbers, counted from 1 (all)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sizes", default=SIZES, help="comma-separated WIDTHxHEIGHT picture sizes")
    parser.add_argument("--jobs", type=int, default=4, help="shots rendered at once")
    args = parser.parse_args()
    if not os.access(args.stackyard, os.X_OK):
        fail("no stackyard at %s (build it, or give --stackyard)" % args.stackyard)
    sizes = args.sizes.split(",")
    for size in sizes:
        w, _, h = size.partition("x")
        if not (w.isdigit() and h.isdigit()):
            fail("--sizes: \"%s\" is not WIDTHxHEIGHT" % size)
    if args.jobs < 1:
        fail("--jobs: expected 1 or more")
    if args.levels:
        try:
            levels = [int(n) for n in args.levels.split(",")]
        except ValueError:
            fail("--levels: expected comma-separated numbers, not \"%s\"" % args.levels)
    else:
        with open(os.path.join(args.content, "scene.json"), encoding="utf-8") as f:
            text = f.read()
        levels = list(range(1, text.count('"levels/') + 1))
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="stackyard-shots-")
    try:
        idle = os.path.join(scratch, "idle.txt")
        with open(idle, "w", encoding="utf-8") as f:
            f.write("# no input: the menu stays up\n")
        stand_still = os.path.join(scratch, "stand.txt")
        with open(stand_still, "w", encoding="utf-8") as f:
            f.write("0.5 tap-button TapToPlay\n")
        jobs = []
        for level in levels:
            for name, at, script, what in moments(args.stackyard, args.content, scratch, level - 1, args.seed,
                                                  idle, stand_still):
                for size in sizes:
                    out = os.path.join(args.out, "level%02d-%s-%s.png" % (level, size, name))
                    command = [args.stackyard, "shot", "--content", args.content, "--data-dir",
                               seeded_data_dir(scratch, level - 1), "--seed", str(args.seed), "--at",
                               "%.3f" % at, "--size", size, "--out", out]
                    if script:
                        command += ["--script", script]
                    jobs.append((command, "%s (level %d, %s, %.1f s)" % (out, level, what, at)))
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for line in pool.map(lambda job: (run(job[0]), job[1])[1], jobs):
                print(line, flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
