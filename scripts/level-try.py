#!/usr/bin/env python3
"""Tries an arrangement of tools on a level and writes it as a runner script.

    scripts/level-try.py [--write FILE] [--trace] [--camera X,Y] LEVEL -- "X,Y,ANGLE,FORCE;..."

LEVEL counts from 0. Each tool is placed at world point (X, Y), turned ANGLE degrees
counter-clockwise from blowing toward +x (2 degrees a frame while a rotate button is held),
with FORCE 0 to 5 (1 is a new tool's 20 %). The script adds the tools through the editor as a
finger would (a drag from the add-tool button, a tap on the force slider, a rotate button
held, Set), presses GO! and flies for 25 s; the result says whether the level was won and
with how many stars. --write keeps the script (for tests/game/level_solutions/), --trace
prints where the balloon was every third of a second. --camera is where the view stands
when the level opens (the level's start held inside its bounds; (0, 7) for levels 1 to 3).

Level 1 (LEVEL 0) is played as on a fresh install: its first tool opens the panel that
explains the editor's buttons, which the script closes (CloseTutorPan), and further tools wait
for the goal preview that follows (4 s, while drags move no tool). Later levels are played as
by someone past those first-time hints (the saved key LMTutorShow = 1), as the tests replay
them.

The screen is 1080 x 1920; the touch camera shows 17.7265 units across it, and a drag moves
a tool 18 / 1080 units a pixel.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "default", "updraft")
UNITS_PER_PIXEL = 17.7265 / 1080
DRAG = 18 / 1080
ADD = (128, 1770)        # the add-tool button
SLIDER = (310, 910, 1615)  # 0 % at x 310, 100 % at x 910, along y 1615
ROTATE_CCW, ROTATE_CW = (290, 1770), (410, 1770)


PREVIEW = 4 * 45 + 2  # frames of the goal preview after the panel closes


def script(tools, camera, first_time=False, start=5):
    lines, f = [], start
    for k, (x, y, angle, force) in enumerate(tools):
        wx = camera[0] + (ADD[0] - 540) * UNITS_PER_PIXEL
        wy = camera[1] - (ADD[1] - 960) * UNITS_PER_PIXEL
        to = (ADD[0] + (x - wx) / DRAG, ADD[1] - (y - wy) / DRAG)
        lines += [f"{f} press {ADD[0]} {ADD[1]}", f"{f + 1} drag {ADD[0]} {ADD[1] - 40}",
                  f"{f + 2} drag {to[0]:.0f} {to[1]:.0f}    # a tool at ({x:g}, {y:g})",
                  f"{f + 3} release"]
        f += 4
        if first_time and k == 0:
            lines.append(f"{f + 1} click CloseTutorPan    # the panel the first tool opens")
            f += 3 + (PREVIEW if len(tools) > 1 else 0)
        if force != 1:
            sx = SLIDER[0] + (SLIDER[1] - SLIDER[0]) * force / 5
            lines.append(f"{f} tap {sx:.0f} {SLIDER[2]}    # {force * 20:g} %")
            f += 2
        if angle:
            frames = round(abs(angle) / 2)
            b = ROTATE_CCW if angle > 0 else ROTATE_CW
            lines += [f"{f} press {b[0]} {b[1]}", f"{f + frames} release    # {frames * 2} degrees"]
            f += frames + 1
        lines.append(f"{f} click Set")
        f += 2
    lines.append(f"{f} click Go")
    return "\n".join(lines) + "\n", f


def run(level, text, frames, unlocked):
    d = tempfile.mkdtemp(prefix="updraft-try-")
    try:
        with open(os.path.join(d, "in.txt"), "w") as f:
            f.write(text)
        cmd = [BIN, "--headless", "--scene", "Levels", "--level", str(level), "--frames", str(frames),
               "--data-dir", os.path.join(d, "data"), "--input", os.path.join(d, "in.txt"),
               "--set-pref", "int", "UnlockedLevels", str(unlocked), "--dump", os.path.join(d, "d.json")]
        if level > 0:
            cmd += ["--set-pref", "int", "LMTutorShow", "1"]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        subprocess.run(cmd, env=env, check=True)
        with open(os.path.join(d, "d.json")) as f:
            return json.load(f)
    finally:
        shutil.rmtree(d)


def outcome(dump, level):
    names = {o["name"] for o in dump["objects"]}
    ball = [o for o in dump["objects"] if o["tag"] == "Player"]
    where = f"({ball[0]['x']:.1f}, {ball[0]['y']:.1f})" if ball else "burst"
    return ("won" if "WinPanel" in names else "lost" if "LosePanel" in names else "flying",
            dump["shared"]["StarsManager.LevelsStarsCount"][level], where)


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("level", type=int)
    a.add_argument("tools")
    a.add_argument("--write")
    a.add_argument("--trace", action="store_true")
    a.add_argument("--camera", default="0,7")
    o = a.parse_args()
    tools = [tuple(float(v) for v in t.split(",")) for t in o.tools.split(";") if t.strip()]
    if any(len(t) != 4 for t in tools):
        sys.exit("each tool is X,Y,ANGLE,FORCE")
    camera = tuple(float(v) for v in o.camera.split(","))
    text, go = script(tools, camera, first_time=o.level == 0)
    if o.trace:
        for frame in range(go + 15, go + 45 * 25, 15):
            state, stars, where = outcome(run(o.level, text, frame, o.level + 1), o.level)
            print(f"{(frame - go) / 45:5.2f} s  {where:>14}  {'*' * stars}")
            if state != "flying":
                break
    state, stars, where = outcome(run(o.level, text, go + 45 * 25, o.level + 1), o.level)
    print(f"{state} with {stars} star{'s' if stars != 1 else ''}; the balloon at the end: {where}")
    if o.write:
        with open(o.write, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
