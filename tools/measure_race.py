#!/usr/bin/env python3
"""Measures each shipped level's race against a population of players: a
fixed set of the simulator's player models (people who see late, steer with
a wobbling thumb, load as people do) plays every level over many seeds, and
the table shows how often they win and by how much, beside a quick player
(full loads in the house's order), the expert and the rivals alone.

    python3 tools/measure_race.py [--stackyard PATH] [--seeds 20] [--levels 1,3] [--jobs 6]

Each level is measured on its own: a copy of the content tree whose level list
holds that level alone goes to a temporary folder, and `stackyard sim --levels 1
--autopilot MODEL --seed N` plays it. The rivals also play each seed alone (no
player); "rivals alone" is their median finishing time. A run's margin is
signed: after a win, how much sooner the player finished (the rivals' best
share still to build times the rivals-alone time); after a loss, minus the
player's share still to build times the same. The targets (the curve): the
population wins level 1 at least 95 % of the time, levels 2 and 3 at least
85 %, no level through 8 below 50 % and none through 12 below 40 %, and after
level 3 none above 90 %; the quick player wins every level at least 90 % with
a median margin of at least 5 s; the expert at least 95 %. The exit status is 1
when a level misses one. Standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The population: six kinds of people, none of them good at the game yet.
POPULATION = ("casual", "attentive", "hurried", "learner", "distracted", "steady")
QUICK_WIN, QUICK_MARGIN, EXPERT_WIN = 0.90, 5.0, 0.95


def population_range(level):
    if level == 1:
        return (0.95, 1.0)
    if level <= 3:
        return (0.85, 1.0)
    return (0.50 if level <= 8 else 0.40, 0.90)


def level_count(content):
    return len([f for f in os.listdir(os.path.join(content, "levels")) if f.endswith(".json")])


def play(stackyard, content, seed, autopilot):
    done = subprocess.run([stackyard, "sim", "--content", content, "--seed", str(seed), "--levels", "1",
                           "--autopilot", autopilot, "--json"], capture_output=True, text=True)
    if done.returncode not in (0, 1) or not done.stdout.strip():
        raise RuntimeError("stackyard sim failed (%s, seed %d): %s" % (autopilot, seed, done.stderr.strip()))
    level = json.loads(done.stdout)["levels"][0]

    def left(pieces):
        return 1.0 - pieces["placed"] / pieces["total"] if pieces["total"] else 1.0
    player = [left(p) for p in level["pieces"] if p["carrier"] == "player"]
    rivals = [left(p) for p in level["pieces"] if p["carrier"] != "player"]
    return {"outcome": level["outcome"], "seconds": level["seconds"],
            "player_left": min(player) if player else 1.0, "rivals_left": min(rivals + [1.0])}


def tree_for(level, carriers, settings):
    tree = tempfile.mkdtemp(prefix="stackyard-level%02d-" % level)
    subprocess.run([sys.executable, os.path.join(HERE, "generate_content.py"), "--out", tree,
                    "--only-level", str(level), "--carriers", carriers,
                    *[a for s in settings for a in ("--set", s)]], check=True, stdout=subprocess.DEVNULL)
    return tree


def summarise(runs, alone):
    wins = [r for r in runs if r["outcome"] == "complete"]
    margins = [r["rivals_left"] * alone if r["outcome"] == "complete" else -r["player_left"] * alone
               for r in runs]
    return {"win": len(wins) / len(runs), "margin": statistics.median(margins),
            "timeouts": sum(1 for r in runs if r["outcome"] == "timeout")}


def misses(level, row):
    low, high = population_range(level)
    found = []
    if not low <= row["population"]["win"] <= high:
        found.append("population win")
    if row["quick"]["win"] < QUICK_WIN or row["quick"]["margin"] < QUICK_MARGIN:
        found.append("quick")
    if row["expert"]["win"] < EXPERT_WIN:
        found.append("expert win")
    if any(row[name]["timeouts"] for name in ("population", "quick", "expert")):
        found.append("timeouts")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stackyard", default=os.path.join(ROOT, "build", "release", "app", "stackyard"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--levels", help="comma-separated level numbers (default: all)")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2),
                        help="sim processes at once (default: up to 6)")
    parser.add_argument("--by-model", action="store_true", help="also print each model's wins a level")
    parser.add_argument("--set", action="append", default=[], metavar="LEVEL.KEY=VALUE",
                        help="try a tuning value (TUNING or RIVALS in generate_content.py)")
    args = parser.parse_args()
    if not os.access(args.stackyard, os.X_OK):
        sys.exit("measure_race: no stackyard at %s (build it, or give --stackyard)" % args.stackyard)
    count = level_count(os.path.join(ROOT, "content"))
    wanted = [int(n) for n in args.levels.split(",")] if args.levels else list(range(1, count + 1))
    seeds = list(range(1, args.seeds + 1))
    players = POPULATION + ("quick", "expert", "novice")
    trees = {level: (tree_for(level, "all", args.set), tree_for(level, "rivals", args.set)) for level in wanted}
    try:
        # Every run of every level at once, so the processes stay busy.
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            alone = {(level, seed): pool.submit(play, args.stackyard, trees[level][1], seed, "expert")
                     for level in wanted for seed in seeds}
            runs = {(level, name, seed): pool.submit(play, args.stackyard, trees[level][0], seed, name)
                    for level in wanted for name in players for seed in seeds}
            print("| level | population wins | population margin | rivals alone | quick wins | quick margin "
                  "| expert wins | expert margin | novice wins |")
            print("| --- | --- | --- | --- | --- | --- | --- | --- | --- |")
            fair = True
            by_model = []
            for level in wanted:
                rivals = statistics.median(alone[(level, s)].result()["seconds"] for s in seeds)
                results = {name: [runs[(level, name, s)].result() for s in seeds] for name in players}
                row = {"population": summarise([r for name in POPULATION for r in results[name]], rivals)}
                for name in ("quick", "expert", "novice"):
                    row[name] = summarise(results[name], rivals)
                missed = misses(level, row)
                fair = fair and not missed
                p, q, e = row["population"], row["quick"], row["expert"]
                print("| %d | %.0f %% | %+.1f s | %.1f s | %.0f %% | %+.1f s | %.0f %% | %+.1f s | %.0f %% |%s" % (
                    level, 100 * p["win"], p["margin"], rivals, 100 * q["win"], q["margin"], 100 * e["win"],
                    e["margin"], 100 * row["novice"]["win"], "" if not missed else " off: " + ", ".join(missed)),
                    flush=True)
                by_model.append((level, [sum(r["outcome"] == "complete" for r in results[name])
                                         for name in POPULATION]))
            if args.by_model:
                print("\n| level | " + " | ".join(POPULATION) + " |")
                print("| --- |" + " --- |" * len(POPULATION))
                for level, wins in by_model:
                    print("| %d | %s |" % (level, " | ".join("%d/%d" % (w, len(seeds)) for w in wins)))
    finally:
        for full, rivals in trees.values():
            shutil.rmtree(full, ignore_errors=True)
            shutil.rmtree(rivals, ignore_errors=True)
    return 0 if fair else 1


if __name__ == "__main__":
    sys.exit(main())
