#!/usr/bin/env python3
"""Measures how fair each shipped level's race is, for a first-time player
and for an expert: the simulator's novice and expert autopilots play every
level over many seeds, and the table shows how often each wins, by how much
and how long a level lasts.

    python3 tools/measure_race.py [--stackyard PATH] [--seeds 50] [--levels 1,3]

Each level is measured on its own: a copy of the content tree whose level list
holds that level alone goes to a temporary folder, and `stackyard sim --levels 1
--autopilot A` plays it once per seed. The rivals also play each seed alone
(no player), and a win's margin is how much sooner the player finished than
the rivals alone do (their median over the seeds). The targets: the novice wins level 1 at
least 90 % of the time, levels 2 and 3 at least 70 %, later levels 40 to 75 %;
the expert at least 85 % everywhere; the median winning margin at least 3 s;
the median length between 30 and 120 s. The exit status is 1 when a level
misses one. Standard library only.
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
LENGTH_RANGE = (30.0, 120.0)
EXPERT_WIN = 0.85
MARGIN = 3.0


def novice_range(level):
    if level == 1:
        return (0.90, 1.0)
    if level <= 3:
        return (0.70, 1.0)
    return (0.40, 0.75)


def level_count(content):
    return len([f for f in os.listdir(os.path.join(content, "levels")) if f.endswith(".json")])


def play(stackyard, content, seed, autopilot):
    done = subprocess.run([stackyard, "sim", "--content", content, "--seed", str(seed), "--levels", "1",
                           "--autopilot", autopilot, "--json"], capture_output=True, text=True)
    if done.returncode not in (0, 1) or not done.stdout.strip():
        raise RuntimeError("stackyard sim failed (seed %d): %s" % (seed, done.stderr.strip()))
    level = json.loads(done.stdout)["levels"][0]
    # The rivals' best share of their house still to build when it was decided.
    left = min([1.0] + [1.0 - p["placed"] / p["total"] for p in level["pieces"]
                        if p["carrier"] != "player" and p["total"]])
    return level["outcome"], level["seconds"], left


def tree_for(level, carriers, settings):
    tree = tempfile.mkdtemp(prefix="stackyard-level%02d-" % level)
    subprocess.run([sys.executable, os.path.join(HERE, "generate_content.py"), "--out", tree,
                    "--only-level", str(level), "--carriers", carriers,
                    *[a for s in settings for a in ("--set", s)]], check=True)
    return tree


def measure(stackyard, level, seeds, pool, settings=()):
    full, rivals = tree_for(level, "all", settings), tree_for(level, "rivals", settings)
    alone = statistics.median(pool.map(lambda s: play(stackyard, rivals, s, "expert")[1], seeds))
    rows = {}
    for autopilot in ("novice", "expert"):
        results = list(pool.map(lambda s: play(stackyard, full, s, autopilot), seeds))
        wins = [left for outcome, _, left in results if outcome == "complete"]
        lengths = [seconds for outcome, seconds, _ in results if outcome != "timeout"]
        margins = [left * alone for left in wins]
        rows[autopilot] = {
            "win": len(wins) / len(results),
            "margin": statistics.median(margins) if margins else float("nan"),
            "median": statistics.median(lengths) if lengths else float("nan"),
            "shortest": min(lengths) if lengths else float("nan"),
            "longest": max(lengths) if lengths else float("nan"),
            "timeouts": sum(1 for outcome, _, _ in results if outcome == "timeout"),
        }
    rows["rivals"] = alone
    return rows


def on_target(level, rows):
    novice, expert = rows["novice"], rows["expert"]
    low, high = novice_range(level)
    misses = []
    if not low <= novice["win"] <= high:
        misses.append("novice win")
    if expert["win"] < EXPERT_WIN:
        misses.append("expert win")
    for name, row in rows.items():
        if name == "rivals":
            continue
        if row["win"] > 0 and not row["margin"] >= MARGIN:
            misses.append(name + " margin")
        if not LENGTH_RANGE[0] <= row["median"] <= LENGTH_RANGE[1]:
            misses.append(name + " length")
        if row["timeouts"]:
            misses.append(name + " timeouts")
    return misses


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stackyard", default=os.path.join(ROOT, "build", "release", "app", "stackyard"))
    parser.add_argument("--seeds", type=int, default=50)
    parser.add_argument("--levels", help="comma-separated level numbers (default: all)")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--set", action="append", default=[], metavar="LEVEL.KEY=VALUE",
                        help="try a tuning value (TUNING or RIVALS in generate_content.py)")
    args = parser.parse_args()
    if not os.access(args.stackyard, os.X_OK):
        sys.exit("measure_race: no stackyard at %s (build it, or give --stackyard)" % args.stackyard)
    count = level_count(os.path.join(ROOT, "content"))
    wanted = [int(n) for n in args.levels.split(",")] if args.levels else list(range(1, count + 1))
    seeds = list(range(1, args.seeds + 1))
    print("| level | novice wins | novice margin | novice length | expert wins | expert margin "
          "| expert length | rivals alone |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- |")
    fair = True
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for level in wanted:
            rows = measure(args.stackyard, level, seeds, pool, args.set)
            misses = on_target(level, rows)
            fair = fair and not misses
            n, e = rows["novice"], rows["expert"]
            print("| %d | %.0f %% | %.1f s | %.1f s | %.0f %% | %.1f s | %.1f s | %.1f s |%s" % (
                level, 100 * n["win"], n["margin"], n["median"], 100 * e["win"], e["margin"], e["median"],
                rows["rivals"], "" if not misses else " off target: " + ", ".join(misses)), flush=True)
    return 0 if fair else 1


if __name__ == "__main__":
    sys.exit(main())
