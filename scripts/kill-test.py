#!/usr/bin/env python3
"""Kills the game at random moments of real play, again and again, on one store.

Each round plays one of the end-to-end scripts (tests/game/*/scripts/*.jsonl) with `jianxiu --headless
--script` on the same data folder, kills it with SIGKILL at a random moment of the script's run, and checks
what a restart finds: the store opens, holds one whole record that reads as JSON, no unreadable record was
kept aside, and the record is the last one the game reported saved, or one saved after it (never older).

Every round first gives the store what the script's own test gives it: the keys an earlier round left
are emptied out of the same store file, and a script that starts from a saved life (a sibling
NAME.record.json or NAME-record.json) finds that record stored. The store itself is made by the game
(one empty run) before anything else. The first time a script is picked it is played once to its end on
its prepared store, which must pass, and timed: its rounds' kills come within that time, so a round ends
before its kill only when the script ran faster than it did then.

usage: scripts/kill-test.py BINARY [--kills N] [--seed S] [--data DIR] [--wrapper PROGRAM]
(the wrapper runs the game, as scripts/asan-env.sh runs a sanitized one; it must exec it, so the kill
reaches the game)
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
RECORD_KEY = "PlayerDataSaveKey"


def stored(db):
    """The record text and the keys of kept-aside copies; raises when the store cannot be read."""
    con = sqlite3.connect(db)
    try:
        rows = dict(con.execute("SELECT key, value FROM kv").fetchall())
    finally:
        con.close()
    kept = [k for k in rows if ".corrupt" in k]
    return rows.get(RECORD_KEY), kept


def sibling_record(script):
    """The saved life a script starts from, if its test stores one, as one line of JSON."""
    base = script[:-len(".jsonl")]
    for path in (base + ".record.json", base + "-record.json"):
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                return json.dumps(json.load(f), ensure_ascii=False, separators=(",", ":"))
    return None


def prepare(db, record):
    """Empties the store an earlier round left, in place (the file that was killed stays), and stores
    `record` (JSON text) as the saved life when there is one."""
    con = sqlite3.connect(db)
    try:
        con.execute("DELETE FROM kv")
        if record is not None:
            con.execute("INSERT INTO kv (key, value) VALUES (?, ?)", (RECORD_KEY, record))
        con.commit()
    finally:
        con.close()


class Round:
    """One script as the rounds play it: the record its store starts with, if any, and how long it runs."""

    def __init__(self, script):
        self.name = os.path.relpath(script, ROOT)
        self.path = script
        self.record = sibling_record(script)
        self.seconds = None


def launch(game, rnd, data, saves_file, env, errors=subprocess.DEVNULL):
    if os.path.exists(saves_file):
        os.remove(saves_file)
    return subprocess.Popen(game + ["--headless", "--script", rnd.path, "--data", data, "--saves-to", saves_file],
                            env=env, cwd=data, stdout=subprocess.DEVNULL, stderr=errors)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary", type=os.path.abspath)
    ap.add_argument("--kills", type=int, default=200, help="kills to make")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--data")
    ap.add_argument("--wrapper", type=os.path.abspath)
    a = ap.parse_args()
    game = ([a.wrapper] if a.wrapper else []) + [a.binary]
    rng = random.Random(a.seed)
    data = os.path.abspath(a.data or tempfile.mkdtemp(prefix="jx-kill-"))
    os.makedirs(data, exist_ok=True)
    work = tempfile.mkdtemp(prefix="jx-kill-work-")
    db = os.path.join(data, "store.db")
    saves_file = os.path.join(data, "saves.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    faults = []

    # The store as the game makes it: one run of a script that does nothing.
    blank = os.path.join(work, "blank.jsonl")
    with open(blank, "w", encoding="utf-8") as f:
        f.write('{"advance": 0.1}\n')
    subprocess.run(game + ["--headless", "--script", blank, "--data", data], env=env, cwd=data,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    # A script is first played once to its end on its prepared store, when it is first picked: it must pass
    # there, and its time bounds the kills of its rounds.
    def timed(r):
        prepare(db, r.record)
        errors_file = os.path.join(work, "errors.txt")
        with open(errors_file, "w") as errors:
            start = time.monotonic()
            proc = launch(game, r, data, saves_file, env, errors)
            proc.wait()
            r.seconds = time.monotonic() - start
        if proc.returncode != 0:
            with open(errors_file, encoding="utf-8", errors="replace") as f:
                faults.append(f"{r.name} fails on its prepared store: {f.read().strip()[-300:]}")
            return False
        return True

    rounds = [Round(s) for s in sorted(glob.glob(os.path.join(ROOT, "tests/game/*/scripts/*.jsonl")))]
    timed_scripts = 0
    outcomes = {"killed": 0, "ended before the kill": 0}
    n = -1
    while rounds and outcomes["killed"] < a.kills and n < 2 * a.kills:
        r = rng.choice(rounds)
        if r.seconds is None:
            timed_scripts += 1
            if not timed(r):
                rounds.remove(r)
                continue
        n += 1
        prepare(db, r.record)
        wait = rng.uniform(0.05, 0.9 * r.seconds)
        proc = launch(game, r, data, saves_file, env)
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
        # A record must be there once the game reported one saved, or when the round started from one.
        owed = bool(reported) or r.record is not None
        where = f"round {n} ({r.name}, {wait:.2f}s)"
        if not os.path.exists(db):
            if owed:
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
            if owed:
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
        faults.append(f"only {outcomes['killed']} of {a.kills} kills")
    print(f"kill test: {timed_scripts} scripts timed, {n + 1} rounds: " +
          ", ".join(f"{v} {k}" for k, v in outcomes.items()) + f"; {len(faults)} fault(s)")
    for f in faults:
        print("  " + f)
    if not a.data:
        shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
