#!/usr/bin/env python3
"""Kills the game at random moments of real play, again and again, on one store.

Each round plays one of the end-to-end scripts (tests/game/*/scripts/*.jsonl) with `jianxiu --headless
--script` on the same data folder, kills it with SIGKILL after a random time, and checks what a restart
finds: the store opens, holds one whole record that reads as JSON, no unreadable record was kept aside,
and the record is the last one the game reported saved, or one saved after it (never older).

usage: scripts/kill-test.py BINARY [--kills N] [--seed S] [--data DIR]
"""
import argparse
import glob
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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def stored(db):
    """The record text and the keys of kept-aside copies; raises when the store cannot be read."""
    con = sqlite3.connect(db)
    try:
        rows = dict(con.execute("SELECT key, value FROM kv").fetchall())
    finally:
        con.close()
    kept = [k for k in rows if ".corrupt" in k]
    return rows.get("PlayerDataSaveKey"), kept


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary", type=os.path.abspath)
    ap.add_argument("--kills", type=int, default=200, help="kills to make")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--data")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    scripts = sorted(glob.glob(os.path.join(ROOT, "tests/game/*/scripts/*.jsonl")))
    data = os.path.abspath(a.data or tempfile.mkdtemp(prefix="jx-kill-"))
    os.makedirs(data, exist_ok=True)
    db = os.path.join(data, "store.db")
    saves_file = os.path.join(data, "saves.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    outcomes = {"killed": 0, "ended before the kill": 0}
    faults = []
    last_reported = None  # the newest record any earlier round reported saved
    n = -1
    # Rounds whose script ends before its kill time do not count: go on until the game was killed N times.
    while outcomes["killed"] < a.kills and n < 5 * a.kills:
        n += 1
        script = rnd.choice(scripts)
        if os.path.exists(saves_file):
            os.remove(saves_file)
        proc = subprocess.Popen([a.binary, "--headless", "--script", script, "--data", data,
                                 "--saves-to", saves_file], env=env, cwd=data,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait = rnd.uniform(0.05, 1.5)
        try:
            proc.wait(timeout=wait)
            outcomes["ended before the kill"] += 1
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            outcomes["killed"] += 1
        reported = []
        if os.path.exists(saves_file):
            with open(saves_file, encoding="utf-8") as f:
                reported = [line.rstrip("\n") for line in f if line.endswith("\n")]
        if reported:
            last_reported = reported[-1]
        where = f"round {n} ({os.path.relpath(script, ROOT)}, {wait:.2f}s)"
        if not os.path.exists(db):
            if last_reported is not None:
                faults.append(f"{where}: the store is gone")
            continue
        try:
            text, kept = stored(db)
        except sqlite3.DatabaseError as e:
            faults.append(f"{where}: the store does not open: {e}")
            continue
        if kept:
            faults.append(f"{where}: a record was kept aside as unreadable: {kept}")
            break
        if text is None:
            if last_reported is not None:
                faults.append(f"{where}: no record, though one was saved")
            continue
        try:
            record = json.loads(text)
            assert isinstance(record, dict)
        except (ValueError, AssertionError):
            faults.append(f"{where}: the stored record is not whole")
            continue
        # The stored record is the newest reported one, or newer than any report (killed between the
        # save and its report); an earlier report only when the same text was saved again since.
        if reported and text != reported[-1] and text in reported:
            faults.append(f"{where}: the store went back to an older record than the last save reported")
    if outcomes["killed"] < a.kills:
        faults.append(f"only {outcomes['killed']} of {a.kills} kills: the scripts ended too soon")
    print(f"kill test: {n + 1} rounds: " + ", ".join(f"{v} {k}" for k, v in outcomes.items()) +
          f"; {len(faults)} fault(s)")
    for f in faults:
        print("  " + f)
    if not a.data:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
