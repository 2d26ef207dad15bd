#!/usr/bin/env python3
"""Worst first opening of a screen on the main thread, from the screen benchmarks, on two cores.

Runs every BM_Open* benchmark of the game's screen benchmarks, each alone in a fresh process (a screen
opened after another in the same process finds the driver's shaders and the shared pictures ready,
which the player's first opening of it need not), several times, and takes each run's first opening
with its first frame (the one that loads the layout and its pictures and sets its texts):
first_open_ms + first_frame_ms where the benchmark reports the two apart, first_ms where it reports
them together, else the mean of every opening (a picker that fills anew each time). One sample a
process moves by a third on a shared virtual machine, so each screen's figure is the median of its
runs, with the range beside it; the row holds the worst median against the budget and the worst
single run.

usage: bench/openings.py [--build build] [--cores 0,1] [--runs 5] [--filter REGEX]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys

BENCHES = ["event_screens", "forge", "swords", "shopscreens"]
BUDGET_MS = 16.0


def run_one(exe, name, cores, env):
    out = subprocess.run(["taskset", "-c", cores, exe, "--benchmark_filter=^%s$" % name,
                          "--benchmark_format=json"], env=env, capture_output=True, text=True, check=True)
    r = json.loads(out.stdout)["benchmarks"][0]
    if "first_open_ms" in r:
        return r["first_open_ms"] + r.get("first_frame_ms", 0), r["first_open_ms"], r.get("first_frame_ms", 0)
    if "first_ms" in r:
        return r["first_ms"], None, None
    return r["real_time"], None, None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--filter", default="", help="only the benchmarks whose name matches")
    args = ap.parse_args()
    env = dict(os.environ, LP_NUM_THREADS=str(len(args.cores.split(","))), SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    cases = []
    for b in BENCHES:
        exe = os.path.join(args.build, "bench", "bench_game_" + b)
        listed = subprocess.run([exe, "--benchmark_list_tests", "--benchmark_filter=BM_Open"], env=env,
                                capture_output=True, text=True, check=True).stdout.split()
        cases += [(exe, n) for n in listed if re.search(args.filter, n)]
    samples = {name: [] for _, name in cases}
    # Round after round, every case once a round, so a slow spell of the machine falls on all of them.
    for _ in range(args.runs):
        for exe, name in cases:
            samples[name].append(run_one(exe, name, args.cores, env))
    rows = []
    for _, name in cases:
        total = [s[0] for s in samples[name]]
        med = statistics.median(total)
        split = ""
        if samples[name][0][1] is not None:
            split = "  (opening %.1f + first frame %.1f, medians)" % (
                statistics.median(s[1] for s in samples[name]), statistics.median(s[2] for s in samples[name]))
        print("%-22s median %6.1f ms  range %5.1f–%5.1f  runs %s%s" % (
            name.split("/")[0], med, min(total), max(total), " ".join("%.1f" % t for t in total), split), file=sys.stderr)
        rows.append((med, max(total), name, min(total)))
    worst = max(rows)
    worst_run = max(rows, key=lambda r: r[1])
    print("| opening a screen on the main thread, worst median of %d fresh processes (%s) | ≤ %.0f ms "
          "| %.1f ms (%.1f–%.1f) %s; worst single run %.1f ms (%s) |"
          % (args.runs, worst[2].split("/")[0], BUDGET_MS, worst[0], worst[3], worst[1],
             "ok" if worst[0] <= BUDGET_MS else "over", worst_run[1], worst_run[2].split("/")[0]))


if __name__ == "__main__":
    main()
