#!/usr/bin/env python3
"""Versus mode through the simulator: in a content tree with the versus
canvas on, `sim --autopilot` taps READY, waits out the opponent's wait and the
3-2-1, plays and taps through the winner panel to the next level; and a bot
sees the wait and the winner panel as states of their own.

    python3 tests/bot/versus_sim.py STACKYARD GENERATE_CONTENT_PY

Standard library only; exits 0 when all holds.
"""

import json
import subprocess
import sys
import tempfile


def fail(message):
    print("versus_sim: " + message, file=sys.stderr)
    sys.exit(1)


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
        # A bot that taps READY and TAP TO PLAY sees the wait, then play.
        bot = subprocess.Popen([stackyard, "sim", "--control", "stdio", "--content", tree],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        states = []
        for _ in range(60):
            view = json.loads(bot.stdout.readline())
            states.append(view["state"])
            if view["state"] == "playing" or view["over"]:
                break
            names = [b["name"] for b in view["buttons"]]
            tap = next((n for n in ("Ready", "TapToPlay") if n in names), None)
            bot.stdin.write(json.dumps({"tap": tap, "frames": 10} if tap else {"frames": 10}) + "\n")
            bot.stdin.flush()
        bot.stdin.close()
        bot.kill()
        bot.wait()
        if "versus-wait" not in states or states[-1] != "playing":
            fail("the bot saw %s, not the versus wait and then play" % sorted(set(states)))
        if states.index("versus-wait") < max(i for i, s in enumerate(states) if s == "menu"):
            fail("the wait came before the menu was left: %s" % states)
    return 0


if __name__ == "__main__":
    sys.exit(main())
