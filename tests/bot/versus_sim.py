#!/usr/bin/env python3
"""Versus mode through the simulator: in a content tree with the versus
canvas on, `sim --autopilot` taps READY, waits out the opponent's wait and the
3-2-1, plays and taps through the winner panel to the next level; and a bot
(playing as level1_bot.py does) sees the wait and the winner panel as states
of their own; in the shipped game the bot gets there through the menu's
VERSUS button, and the level after is the ordinary game again.

    python3 tests/bot/versus_sim.py STACKYARD GENERATE_CONTENT_PY

Standard library only; exits 0 when all holds.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level1_bot  # noqa: E402  (its way of playing level 1)


def fail(message):
    print("versus_sim: " + message, file=sys.stderr)
    sys.exit(1)


def bot_states(stackyard, content, taps, after_finish=None):
    """The states a bot goes through, tapping the first of `taps` it sees on
    the menu and the versus panels (and CONTINUE, RETRY); it stops at the
    finish, or with `after_finish` it taps those on past the finish and stops
    once the next level is under way."""
    bot = subprocess.Popen([stackyard, "sim", "--control", "stdio", *content, "--levels", "2"],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    states, holding, finished = [], False, False
    for _ in range(4000):
        view = json.loads(bot.stdout.readline())
        if view["over"]:
            break
        if not states or states[-1] != view["state"]:
            states.append(view["state"])
        if view["state"] in ("complete", "fail"):
            if not after_finish:
                break
            finished = True
        if finished and view["state"] == "playing":
            break
        names = [b["name"] for b in view["buttons"]]
        command = {"frames": 3}
        if view["state"] == "playing":
            target, home = level1_bot.choose(view)
            near = 0.6 if home else 0.3
            if target is None or level1_bot.distance(target, view["player"]["position"]) < near:
                if holding:
                    command["pointer"], holding = "up", False
            elif not holding:
                command.update(pointer="down", at=list(level1_bot.ANCHOR))
                holding = True
            else:
                command.update(pointer="move", at=level1_bot.drag_toward(view, target))
        else:
            if holding:
                command["pointer"], holding = "up", False
            wanted = (after_finish if finished else taps) + ("Continue", "Retry")
            tap = next((n for n in wanted if n in names), None)
            if tap:
                command = {"tap": tap, "frames": 10}
        bot.stdin.write(json.dumps(command) + "\n")
        bot.stdin.flush()
    bot.stdin.close()
    bot.kill()
    bot.wait()
    return states


def main():
    stackyard, generate = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="stackyard-versus-") as tree:
        subprocess.run([sys.executable, generate, "--out", tree, "--versus"], check=True,
                       stdout=subprocess.DEVNULL)
        for autopilot in ("expert", "casual"):
            done = subprocess.run([stackyard, "sim", "--content", tree, "--levels", "2", "--autopilot", autopilot,
                                   "--max-seconds", "300", "--json"], capture_output=True, text=True)
            levels = json.loads(done.stdout)["levels"] if done.stdout.strip() else []
            if done.returncode != 0 or len(levels) != 2 or any(l["outcome"] == "timeout" for l in levels):
                fail("%s did not play two versus levels to an outcome: %s %s" % (autopilot, done.stdout, done.stderr))
        # A bot that taps READY and TAP TO PLAY sees the wait, plays level 1
        # as the small bot does, and sees the winner panel, then the finish.
        states = bot_states(stackyard, ["--content", tree], ("Ready", "TapToPlay"))
        wanted = ["menu", "versus-wait", "playing", "versus-winner"]
        seen = [s for s in states if s in wanted]
        if seen[:4] != wanted or states[-1] not in ("complete", "fail"):
            fail("the bot saw %s, not the menu, the versus wait, play, the winner panel, the finish" % states)
    # The shipped game: VERSUS on the menu leads into the same race, and after
    # the winner panel and the finish the next level is the ordinary game
    # (its own 3-2-1, no versus wait).
    states = bot_states(stackyard, [], ("Versus", "Ready"), after_finish=("NextLevel", "Retry", "TapToPlay"))
    # (A "decided" moment, the camera on the deciding house, may come
    # between play and the winner panel.)
    wanted = ["menu", "versus-wait", "playing", "versus-winner", "complete|fail", "menu", "countdown",
              "playing"]
    seen = [("complete|fail" if s in ("complete", "fail") else s) for s in states if s != "decided"]
    if seen != wanted:
        fail("from the shipped menu's VERSUS the bot saw %s, not %s" % (states, wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
