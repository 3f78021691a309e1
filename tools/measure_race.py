#!/usr/bin/env python3
"""Measures how fair each shipped level's race is: the simulator's autopilot
plays every level over many seeds, and the table shows how often it wins and
how long a level lasts.

    python3 tools/measure_race.py [--stackyard PATH] [--seeds 50] [--levels 1,3]

Each level is measured on its own: a copy of the content tree whose level list
holds that level alone goes to a temporary folder, and `stackyard sim --levels 1`
plays it once per seed. The target is a win rate between 40 % and 80 % and a
median length between 30 and 120 simulated seconds; the exit status is 1 when
a level misses it. Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
WIN_RANGE = (0.40, 0.80)
LENGTH_RANGE = (30.0, 120.0)


def level_count(content):
    return len([f for f in os.listdir(os.path.join(content, "levels")) if f.endswith(".json")])


def play(stackyard, content, seed):
    done = subprocess.run([stackyard, "sim", "--content", content, "--seed", str(seed), "--levels", "1",
                           "--json"], capture_output=True, text=True)
    if done.returncode not in (0, 1) or not done.stdout.strip():
        raise RuntimeError("stackyard sim failed (seed %d): %s" % (seed, done.stderr.strip()))
    level = json.loads(done.stdout)["levels"][0]
    return level["outcome"], level["seconds"]


def measure(stackyard, level, seeds, jobs, carriers="all", settings=()):
    tree = tempfile.mkdtemp(prefix="stackyard-level%02d-" % level)
    subprocess.run([sys.executable, os.path.join(HERE, "generate_content.py"), "--out", tree,
                    "--only-level", str(level), "--carriers", carriers,
                    *[a for s in settings for a in ("--set", s)]], check=True)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda s: play(stackyard, tree, s), range(1, seeds + 1)))
    wins = sum(1 for outcome, _ in results if outcome == "complete")
    timeouts = sum(1 for outcome, _ in results if outcome == "timeout")
    lengths = [seconds for outcome, seconds in results if outcome != "timeout"]
    return {
        "level": level,
        "win": wins / len(results),
        "median": statistics.median(lengths) if lengths else float("nan"),
        "shortest": min(lengths) if lengths else float("nan"),
        "longest": max(lengths) if lengths else float("nan"),
        "timeouts": timeouts,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stackyard", default=os.path.join(ROOT, "build", "release", "app", "stackyard"))
    parser.add_argument("--seeds", type=int, default=50)
    parser.add_argument("--levels", help="comma-separated level numbers (default: all)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--set", action="append", default=[], metavar="LEVEL.KEY=VALUE",
                        help="try a tuning value (see TUNING in generate_content.py)")
    parser.add_argument("--solo", action="store_true",
                        help="also time the player alone and the rivals alone (for tuning)")
    args = parser.parse_args()
    if not os.access(args.stackyard, os.X_OK):
        sys.exit("measure_race: no stackyard at %s (build it, or give --stackyard)" % args.stackyard)
    count = level_count(os.path.join(ROOT, "content"))
    wanted = [int(n) for n in args.levels.split(",")] if args.levels else list(range(1, count + 1))
    print("| level | win rate | median length | shortest | longest | timeouts |")
    print("| --- | --- | --- | --- | --- | --- |")
    fair = True
    for level in wanted:
        r = measure(args.stackyard, level, args.seeds, args.jobs, "all", args.set)
        solo = ""
        if args.solo:
            alone = measure(args.stackyard, level, args.seeds, args.jobs, "player", args.set)
            rivals = measure(args.stackyard, level, args.seeds, args.jobs, "rivals", args.set)
            solo = " player alone %.1f s; rivals alone %.1f s (%.1f to %.1f)" % (
                alone["median"], rivals["median"], rivals["shortest"], rivals["longest"])
        ok = (WIN_RANGE[0] <= r["win"] <= WIN_RANGE[1] and LENGTH_RANGE[0] <= r["median"] <= LENGTH_RANGE[1]
              and r["timeouts"] == 0)
        fair = fair and ok
        print("| %d | %.0f %% | %.1f s | %.1f s | %.1f s | %d |%s" % (
            r["level"], 100 * r["win"], r["median"], r["shortest"], r["longest"], r["timeouts"],
            "" if ok else " (off target)") + solo, flush=True)
    return 0 if fair else 1


if __name__ == "__main__":
    sys.exit(main())
