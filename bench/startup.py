#!/usr/bin/env python3
"""Cold start of the game against the floor, headless and in a window, as fresh processes.

Each run spawns a new process (the game, then the floor program bench/floor, in turn so that noise
falls on both alike) and times it from the spawn to its ready line: the game's "startup: interactive
after ..." (drawn first menu frame, --log-startup), the floor's "ready". The game's start-up waits (the
login and the splash's pause, which it logs in the same line) are taken off its time. The window runs
share one Xvfb display started here. Prints the medians and markdown rows | figure | budget | measured |.

With --against OTHER_BUILD the other build's game runs too, in the same turns (game, other game, floor),
so a change is compared with what it changed on the same noise: each build gets its own rows.

usage: bench/startup.py [--build build] [--runs 8] [--cores 0,1] [--modes headless,window] [--assets DIR]
                        [--against OTHER_BUILD]
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

READY = re.compile(r"startup: interactive after ([0-9.]+) ms, start-up waits ([0-9.]+) ms")
BUDGET_MS = 30.0


def timed_run(cmd, env, pattern, timeout=30.0):
    """Spawns cmd and returns (milliseconds to the ready line, its match); the process is then killed."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            start_new_session=True)
    seen = []
    try:
        deadline = start + timeout
        for line in proc.stdout:
            elapsed = (time.perf_counter() - start) * 1000
            m = pattern.search(line)
            if m:
                return elapsed, m
            seen.append(line)
            if time.perf_counter() > deadline:
                break
        raise RuntimeError("no ready line from %s:\n%s" % (" ".join(cmd), "".join(seen[-20:])))
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


class Xvfb:
    """One virtual display for every window run."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="jx-xvfb-")
        rfd, wfd = os.pipe()
        # -displayfd: the server writes its display number once it accepts clients.
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=[wfd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        with os.fdopen(rfd) as r:
            number = r.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def measure(args, mode, display):
    env = dict(os.environ, LP_NUM_THREADS=str(len(args.cores.split(","))), SDL_AUDIODRIVER="dummy")
    pin = ["taskset", "-c", args.cores]
    builds = [args.build] + ([args.against] if args.against else [])
    floor = os.path.join(args.build, "bench", "jx_floor")
    if mode == "headless":
        env["SDL_VIDEODRIVER"] = "offscreen"
        env.pop("DISPLAY", None)
        game_args, floor_args = ["--headless", "--log-startup", "--seconds", "30"], ["--headless"]
    else:
        env["SDL_VIDEODRIVER"] = "x11"
        env["DISPLAY"] = display
        game_args, floor_args = ["--log-startup"], []
    # Both builds draw the same pictures: the other build's own folder unless one is named.
    assets = [["--assets", args.assets]] * len(builds) if args.assets else [[] for _ in builds]
    games, waits, floors = [[] for _ in builds], [[] for _ in builds], []
    data = [tempfile.mkdtemp(prefix="jx-startup-") for _ in builds]
    try:
        # A returning player: the first run makes the store; it is not counted.
        for i in range(args.runs + 1):
            # The first game of a turn runs slower (the page cache and the scheduler after the floor), so
            # the builds take turns at going first.
            order = list(enumerate(builds))
            if i % 2:
                order.reverse()
            for b, build in order:
                game = os.path.join(build, "src", "jianxiu")
                ms, m = timed_run(pin + [game] + game_args + assets[b] + ["--data", data[b], "--login=existing"], env, READY)
                if i:
                    games[b].append(ms - float(m.group(2)))
                    waits[b].append(float(m.group(2)))
            fms, _ = timed_run(pin + [floor] + floor_args, env, re.compile(r"^ready"))
            if i:
                floors.append(fms)
    finally:
        for d in data:
            shutil.rmtree(d, ignore_errors=True)
    return builds, games, waits, floors


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=8)
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("--modes", default="headless,window")
    ap.add_argument("--assets", default="", help="another asset folder for the game (an earlier build's pictures)")
    ap.add_argument("--against", default="", help="another build whose game runs in the same turns")
    args = ap.parse_args()
    rows = []
    with Xvfb() as x:
        for mode in args.modes.split(","):
            builds, games, waits, floors = measure(args, mode, x.display)
            f = statistics.median(floors)
            for b, build in enumerate(builds):
                g = statistics.median(games[b])
                label = mode if len(builds) == 1 else "%s %s" % (mode, build)
                print("%-8s game %.1f ms (waits %.1f ms left out; runs %s)  floor %.1f ms  difference %+.1f ms"
                      % (label, g, statistics.median(waits[b]), " ".join("%.0f" % v for v in games[b]), f, g - f),
                      file=sys.stderr)
                where = "headless" if mode == "headless" else "in a window"
                if len(builds) > 1:
                    where += ", " + build
                rows.append("| cold start to an interactive menu, %s (waits left out) | floor + %.0f ms | %.1f ms = floor %.1f + %.1f ms %s |"
                            % (where, BUDGET_MS, g, f, g - f, "ok" if g - f <= BUDGET_MS else "over"))
    for r in rows:
        print(r)


if __name__ == "__main__":
    main()
