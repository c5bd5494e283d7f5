#!/usr/bin/env python3
"""Kills a headless game with SIGKILL at random moments while it writes its
progress store, and checks the store after every kill.

Each session plays the collect room: it presses start (writes the tutorial
step), walks to the loot, wins (credits 60 to Cash) and presses Continue
(advances GModeProgress0). After each kill the store file must open, pass
PRAGMA integrity_check, and Cash and GModeProgress0 must have moved by
nothing or by exactly one session's worth: never down, never twice. The next
session opens the store with the game's own code, which would move a damaged
file aside; no moved-aside file may ever appear.

    tools/killtest/store_kill_test.py [--kills N] [--build DIR] [--seed S]
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE = os.path.join(ROOT, "tests", "scenarios", "CollectRoom.json")
CREDIT = 60  # the room's one stack of loot
FRAMES = 225
SCRIPT = {"events": [
    {"frame": 3, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
    {"frame": 5, "axis": "Joystick", "value": [0, 1]},
    {"frame": 100, "axis": "Joystick", "value": [0, 0]},
    {"frame": 105, "hold": "Interact"},
    {"frame": 215, "press": "HUD/PanelsCanvas/EndResults/NextButton"},
]}


def read_store(path):
    """(integrity verdict, cash, progress) read with SQLite itself."""
    if not os.path.exists(path):
        return "ok", 0, 0
    db = sqlite3.connect(path, timeout=5)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM kv WHERE key IN ('Cash', 'GModeProgress0')").fetchall())
        return verdict, rows.get("Cash", 0), rows.get("GModeProgress0", 0)
    except sqlite3.DatabaseError as e:
        return f"error: {e}", None, None
    finally:
        db.close()


def moved_aside(data_dir):
    return [n for n in os.listdir(data_dir) if ".corrupt-" in n]


def session(game, content, data_dir, script, kill_after):
    """Runs one session; kills it after kill_after seconds (None: let it end).
    Returns the exit code (-9 when killed) and what it wrote to stderr."""
    args = [game, "--headless", "--frames", str(FRAMES), "--seed", "1", "--data-dir", data_dir,
            "--content-dir", content, "--scene-file", SCENE, "--script", script]
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, err = proc.communicate(timeout=kill_after)
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        _, err = proc.communicate()
    return proc.returncode, err.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=700)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seed", type=int, default=None)
    opts = parser.parse_args()
    game = os.path.join(opts.build, "lightfingers")
    if not os.access(game, os.X_OK):
        sys.exit(f"no game at {game}: build it first")
    seed = opts.seed if opts.seed is not None else int(time.time())
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="lf-killtest-")
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    # The content of this moment: the tree may change while the test runs.
    content = os.path.join(work, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    script = os.path.join(work, "script.json")
    with open(script, "w") as f:
        json.dump(SCRIPT, f)

    # One whole session shows what a session writes and how long it takes.
    db = sqlite3.connect(os.path.join(data_dir, "progress.db"))
    db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
               "CHECK (type IN ('int', 'float')), value NOT NULL)")
    db.execute("INSERT INTO kv VALUES ('GTutorialStep', 'int', 1)")
    db.commit()
    db.close()
    start = time.monotonic()
    code, err = session(game, content, data_dir, script, None)
    length = time.monotonic() - start
    verdict, cash, progress = read_store(os.path.join(data_dir, "progress.db"))
    if code != 0 or verdict != "ok" or cash != CREDIT or progress != 1:
        sys.exit(f"the uninterrupted session did not win and continue (exit {code}, {verdict}, cash {cash}, "
                 f"progress {progress}):\n{err}")
    print(f"seed {seed}; one session takes {length:.2f} s; killing {opts.kills} sessions", flush=True)

    failures = []
    credited = killed_before = 0
    store = os.path.join(data_dir, "progress.db")
    for n in range(1, opts.kills + 1):
        _, before_cash, before_progress = read_store(store)
        code, err = session(game, content, data_dir, script, rng.uniform(0, length * 1.1))
        verdict, cash, progress = read_store(store)
        problem = None
        if code not in (0, -signal.SIGKILL):
            problem = f"the session failed on its own (exit {code}): {err.strip()}"
        elif verdict != "ok":
            problem = f"integrity check: {verdict}"
        elif cash - before_cash not in (0, CREDIT):
            problem = f"cash went from {before_cash} to {cash}"
        elif progress - before_progress not in (0, 1):
            problem = f"progress went from {before_progress} to {progress}"
        elif moved_aside(data_dir):
            problem = f"the game moved the store aside: {moved_aside(data_dir)}"
        if problem:
            failures.append(f"kill {n}: {problem}")
            print(failures[-1], flush=True)
            shutil.copytree(data_dir, os.path.join(work, f"failure-{n}"))
            break
        credited += cash != before_cash
        killed_before += cash == before_cash
        if n % 100 == 0:
            print(f"{n} kills: store sound, cash {cash} ({credited} credits, {killed_before} kills before the credit)",
                  flush=True)

    # The game itself must still open the store in place.
    code, err = session(game, content, data_dir, script, None)
    verdict, cash, _ = read_store(store)
    if code != 0 or verdict != "ok" or moved_aside(data_dir):
        failures.append(f"final session: exit {code}, {verdict}, moved aside {moved_aside(data_dir)}\n{err}")
    if failures:
        print(f"FAILED (kept in {work}):\n" + "\n".join(failures))
        return 1
    print(f"passed: {opts.kills} kills, {credited} sessions credited before the kill, {killed_before} killed before "
          f"it; final cash {cash}")
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
