#!/usr/bin/env python3
"""A small bot that plays level 1 through `stackyard sim --control stdio` and
exits 0 only when it wins: it reads the sign over its house, fetches the
kind the sign asks for first from the nearest zone showing props, carries as
many as the sign asks for in a row home, and repeats.

    python3 tests/bot/level1_bot.py STACKYARD CONTENT [SEED]

Standard library only; the protocol is described in the README.
"""

import json
import math
import subprocess
import sys

ANCHOR = (270.0, 336.0)  # where the finger goes down (the 540 x 960 screen)
DRAG = 110.0             # pixels from the anchor


def drag_toward(view, target):
    """The pointer position that heads the player from where it is to target."""
    px, pz = view["player"]["position"]
    dx, dz = target[0] - px, target[1] - pz
    yaw = math.radians(view["cameraYaw"])
    c, s = math.cos(yaw), math.sin(yaw)
    # A drag (x, y) heads toward world (x c + y s, -x s + y c): invert it.
    x, y = dx * c - dz * s, dx * s + dz * c
    length = math.hypot(x, y) or 1.0
    return [ANCHOR[0] + DRAG * x / length, ANCHOR[1] + DRAG * y / length]


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def choose(view):
    """Where to go next, and whether that is home."""
    needs, player = view["needs"], view["player"]
    if not needs:
        return None, False
    kind = needs[0]
    run = 0
    while run < len(needs) and needs[run] == kind:
        run += 1
    if run == len(needs) and view["needsLeft"] > run:
        run = player["capacity"]  # the sign shows only this kind: as many as it can carry
    want = min(run, player["capacity"]) if player["capacity"] else run
    stack = player["stack"]
    if stack and distance(view["house"], player["position"]) < 1.5:
        return view["house"], True  # the house is taking the load: stay till it is empty
    zones = [z for z in view["zones"] if z["kind"] == kind and z["props"]]
    if stack and (len(stack) >= want or not zones):
        return view["house"], True
    if not zones:
        return None, False
    here = player["position"]
    zone = min(zones, key=lambda z: distance(z["position"], here))
    return min(zone["props"], key=lambda p: distance(p, here)), False


def main():
    stackyard, content = sys.argv[1], sys.argv[2]
    seed = sys.argv[3] if len(sys.argv) > 3 else "1"
    game = subprocess.Popen([stackyard, "sim", "--control", "stdio", "--content", content, "--seed", seed,
                             "--levels", "1"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    holding = False
    steps = 0
    summary = None
    for line in game.stdout:
        view = json.loads(line)
        if view["over"]:
            summary = view
            break
        steps += 1
        command = {"frames": 3}
        if view["state"] == "playing":
            target, home = choose(view)
            near = 0.6 if home else 0.3
            if target is None or distance(target, view["player"]["position"]) < near:
                if holding:
                    command["pointer"], holding = "up", False
            elif not holding:
                command.update(pointer="down", at=list(ANCHOR))
                holding = True
            else:
                command.update(pointer="move", at=drag_toward(view, target))
        elif view["state"] == "menu" and any(b["name"] == "TapToPlay" for b in view["buttons"]):
            command = {"tap": "TapToPlay"}
        game.stdin.write(json.dumps(command) + "\n")
        game.stdin.flush()
    game.stdin.close()
    code = game.wait()
    if summary is None:
        print("level1_bot: the game ended without a summary (exit %d)" % code)
        return 1
    level = summary["levels"][0]
    print("level1_bot: %s in %.1f s after %d steps; %s" % (
        level["outcome"], level["seconds"], steps,
        ", ".join("%s %d/%d" % (p["carrier"], p["placed"], p["total"]) for p in level["pieces"])))
    return 0 if code == 0 and level["outcome"] == "complete" else 1


if __name__ == "__main__":
    sys.exit(main())
