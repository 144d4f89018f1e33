#!/usr/bin/env python3
"""Tries an arrangement of tools on a level and writes it as a runner script.

    scripts/level-try.py [--write FILE] [--trace] [--camera X,Y] [--seconds S] [--go-at F] LEVEL -- "X,Y,ANGLE,FORCE;..."
    scripts/level-try.py --robust [-j N] LEVEL -- "X,Y,ANGLE,FORCE;..."
    scripts/level-try.py --random N [--random-seed S] [-j N] LEVEL

LEVEL counts from 0. Each tool is placed at world point (X, Y), turned ANGLE degrees
counter-clockwise from blowing toward +x (2 degrees a frame while a rotate button is held),
with FORCE 0 to 5 (1 is a new tool's 20 %). The script adds the tools through the editor as a
finger would (a drag from the add-tool button, a tap on the force slider, a rotate button
held, Set), presses GO! and flies for 25 s (--seconds); the result says whether the level
was won and with how many stars. --write keeps the script (for tests/game/level_solutions/),
--trace prints where the balloon was every third of a second. A tool beyond the part of the
level on screen is placed as a finger would: the view is panned to it first, by a drag
across the level. --camera is where the view stands when the level opens; it is read from
the level file (its start held inside its bounds). --go-at F presses GO! at frame F instead of
just after the last Set, for levels whose moving hazards want the start timed.

Level 1 (LEVEL 0) is played as on a fresh install: its first tool opens the panel that
explains the editor's buttons, which the script closes (CloseTutorPan), and further tools wait
for the goal preview that follows (4 s, while drags move no tool). Later levels are played as
by someone past those first-time hints (the saved key LMTutorShow = 1), as the tests replay
them.

--robust checks the arrangement as the test suite checks every recorded solution
(tests/game/levels_robustness_test.cpp): it must still win after any one small change (a tool
turned 4 degrees either way, placed 0.3 units left, right, lower or higher, its force 0.25
weaker or stronger), at most one change in ten costing a star, and no flight without a tool
may win whenever GO! is pressed in the first 10 s (every third frame). --random N flies N
random arrangements (1 to 3 tools anywhere in the level, any angle, force 0.5 to 5, GO! right
after the last Set) and counts the wins; a level should almost never be won that way. -j runs
that many flights at once.

The screen is 1080 x 1920; the touch camera shows 17.7265 units across it, and a drag moves
a tool 18 / 1080 units a pixel.
"""
import argparse
import concurrent.futures
import json
import os
import random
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


PAN_FROM = (540, 700)      # where a pan drag starts: the open level, above the editor's bar
PLAY_TOP, PLAY_BOTTOM = 220, 1450  # the part of the screen between the caption and the bar
PLAY_LEFT, PLAY_RIGHT = 40, 1040
MAX_PAN = (480, 1100)      # pixels of one pan drag across and along, the finger on the screen


def level_file(level):
    d = os.environ.get("UPDRAFT_LEVELS_DIR") or os.path.join(ROOT, "game", "levels", "data")
    with open(os.path.join(d, "levels.json")) as f:
        name = json.load(f)["levels"][level]
    with open(os.path.join(d, name)) as f:
        return json.load(f)


def opening_camera(level):
    lf = level_file(level)
    b, (x, y) = lf["bounds"], lf["start"]
    return (min(max(x, b["left"]), b["right"]), min(max(y, b["down"]), b["up"])), b


def pan(lines, f, camera, to, bounds):
    """Drags across the level until the view stands at `to` (held in the bounds)."""
    to = (min(max(to[0], bounds["left"]), bounds["right"]), min(max(to[1], bounds["down"]), bounds["up"]))
    while abs(to[0] - camera[0]) > 1e-3 or abs(to[1] - camera[1]) > 1e-3:
        # The view moves against the finger: up by dy units for a drag dy / DRAG pixels down.
        dx = max(-MAX_PAN[0], min(MAX_PAN[0], -(to[0] - camera[0]) / DRAG))
        dy = max(-MAX_PAN[1], min(MAX_PAN[1], (to[1] - camera[1]) / DRAG))
        ex, ey = PAN_FROM[0] + dx, PAN_FROM[1] + dy
        lines += [f"{f} press {PAN_FROM[0]} {PAN_FROM[1]}",
                  f"{f + 1} drag {PAN_FROM[0]} {PAN_FROM[1] + (20 if dy >= 0 else -20)}",
                  f"{f + 2} drag {ex:.0f} {ey:.0f}    # the view to ({to[0]:g}, {to[1]:g})",
                  f"{f + 3} release"]
        f += 4
        camera = (camera[0] - round(dx) * DRAG, camera[1] + round(dy) * DRAG)
        if abs(round(dx)) < 1 and abs(round(dy)) < 1:
            break
    return f, camera


PREVIEW = 4 * 45 + 2  # frames of the goal preview after the panel closes


def script(tools, camera, bounds=None, first_time=False, start=5, go_at=None):
    lines, f = [], start
    for k, (x, y, angle, force) in enumerate(tools):
        if bounds is not None:
            px = 540 + (x - camera[0]) / UNITS_PER_PIXEL
            py = 960 - (y - camera[1]) / UNITS_PER_PIXEL
            if not (PLAY_LEFT <= px <= PLAY_RIGHT and PLAY_TOP <= py <= PLAY_BOTTOM):
                f, camera = pan(lines, f, camera, (x, y + 4), bounds)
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
    if go_at is not None:
        if go_at < f:
            sys.exit(f"--go-at {go_at} comes before the last Set (frame {f - 2})")
        lines.append(f"{go_at} click Go    # GO! timed with the hazards")
        return "\n".join(lines) + "\n", go_at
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


LEVEL_SIZE = (-8, 8)  # the shipped levels' play column, between their side walls


def changes(tools):
    """Every single small change of an arrangement: (what, the changed arrangement)."""
    out = []
    for k, (x, y, angle, force) in enumerate(tools):
        moves = [("turned 4 degrees counter-clockwise", (x, y, angle + 4, force)),
                 ("turned 4 degrees clockwise", (x, y, angle - 4, force)),
                 ("placed 0.3 left", (x - 0.3, y, angle, force)),
                 ("placed 0.3 right", (x + 0.3, y, angle, force)),
                 ("placed 0.3 lower", (x, y - 0.3, angle, force)),
                 ("placed 0.3 higher", (x, y + 0.3, angle, force))]
        for what, f in (("blowing 0.25 weaker", force - 0.25), ("blowing 0.25 stronger", force + 0.25)):
            if 0 <= f <= 5:
                moves.append((what, (x, y, angle, f)))
        for what, t in moves:
            out.append((f"tool {k + 1} {what}", tools[:k] + [t] + tools[k + 1:]))
    return out


def fly(level, tools, camera, bounds, go_at, seconds):
    text, go = script(tools, camera, bounds, first_time=level == 0, go_at=go_at)
    return outcome(run(level, text, go + int(45 * seconds), level + 1), level)


def robust(level, tools, camera, bounds, go_at, seconds, jobs):
    """The robustness check of the test suite on this arrangement; True when it passes."""
    want = fly(level, tools, camera, bounds, go_at, seconds)
    stars = sum(o["type"] == "Star" for o in level_file(level)["objects"])
    if want[0] != "won" or want[1] < stars:
        print(f"as given: {want[0]} with {want[1]} of {stars} stars; nothing to check")
        return False
    cases = changes(tools)
    shift = 0 if go_at is None else go_at - script(tools, camera, bounds, level == 0)[1]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        # A changed arrangement takes as long to set as the recorded one, give or take a
        # frame of turning; GO! stays as late after the last Set.
        def one(case):
            changed = case[1]
            go = None if go_at is None else script(changed, camera, bounds, level == 0)[1] + shift
            return fly(level, changed, camera, bounds, go, seconds)
        results = list(pool.map(one, cases))
        lost = [c[0] for c, r in zip(cases, results) if r[0] != "won"]
        star = [f"{c[0]} ({r[1]} stars)" for c, r in zip(cases, results) if r[0] == "won" and r[1] < want[1]]
        print(f"{len(cases)} small changes: {len(lost)} lose the level, {len(star)} more cost a star")
        for w in lost:
            print(f"  lost: {w}")
        for w in star:
            print(f"  a star less: {w}")
        frames = list(range(2, 45 * 10, 3))
        bare = list(pool.map(lambda f: run(level, f"{f} click Go\n", f + int(45 * seconds), level + 1), frames))
    wins = [f for f, d in zip(frames, bare) if outcome(d, level)[0] == "won"]
    print(f"no tool: {len(wins)} of {len(frames)} GO! times in the first 10 s win"
          + (f" (frames {' '.join(map(str, wins))})" if wins else ""))
    return not lost and len(star) * 10 <= len(cases) and not wins


def random_tries(level, n, seed, camera, bounds, seconds, jobs):
    """N random arrangements: how many win."""
    rng = random.Random(seed)
    lf = level_file(level)
    top = max(o["y"] for o in lf["objects"] if o["type"] == "Finish")
    low = min(lf["start"][1], bounds["down"] - 8)
    tries = [[(round(rng.uniform(*LEVEL_SIZE), 2), round(rng.uniform(low, top), 2), rng.randrange(-180, 180, 2),
               round(rng.uniform(0.5, 5), 2)) for _ in range(rng.randint(1, 3))] for _ in range(n)]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda t: fly(level, t, camera, bounds, None, seconds), tries))
    won = [t for t, r in zip(tries, results) if r[0] == "won"]
    print(f"{len(won)} of {n} random arrangements win")
    for t in won:
        print("  " + ";".join(",".join(f"{v:g}" for v in tool) for tool in t))
    return len(won)


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("level", type=int)
    a.add_argument("tools", nargs="?", default="")
    a.add_argument("--write")
    a.add_argument("--trace", action="store_true")
    a.add_argument("--camera")
    a.add_argument("--seconds", type=float, default=25)
    a.add_argument("--go-at", type=int)
    a.add_argument("--robust", action="store_true")
    a.add_argument("--random", type=int)
    a.add_argument("--random-seed", type=int, default=1)
    a.add_argument("-j", type=int, default=3)
    o = a.parse_args()
    tools = [tuple(float(v) for v in t.split(",")) for t in o.tools.split(";") if t.strip()]
    if any(len(t) != 4 for t in tools):
        sys.exit("each tool is X,Y,ANGLE,FORCE")
    camera, bounds = opening_camera(o.level)
    if o.camera:
        camera = tuple(float(v) for v in o.camera.split(","))
    if o.random:
        random_tries(o.level, o.random, o.random_seed, camera, bounds, o.seconds, o.j)
        return
    if not tools:
        sys.exit("no tools given")
    if o.robust:
        sys.exit(0 if robust(o.level, tools, camera, bounds, o.go_at, o.seconds, o.j) else 1)
    text, go = script(tools, camera, bounds, first_time=o.level == 0, go_at=o.go_at)
    flight = int(45 * o.seconds)
    if o.trace:
        for frame in range(go + 15, go + flight, 15):
            state, stars, where = outcome(run(o.level, text, frame, o.level + 1), o.level)
            print(f"{(frame - go) / 45:5.2f} s  {where:>14}  {'*' * stars}")
            if state != "flying":
                break
    state, stars, where = outcome(run(o.level, text, go + flight, o.level + 1), o.level)
    print(f"{state} with {stars} star{'s' if stars != 1 else ''}; the balloon at the end: {where}")
    if o.write:
        with open(o.write, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
