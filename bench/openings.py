#!/usr/bin/env python3
"""Worst first opening of a screen on the main thread, from the screen benchmarks, on two cores.

Runs every BM_Open* benchmark of the game's screen benchmarks (each draws the screen it opens over
first, as the game has) and takes each one's first opening with its first frame (the one that loads
the layout and its pictures and sets its texts): first_open_ms + first_frame_ms where the benchmark
reports the two apart, first_ms where it reports them together, else the mean of every opening (a
picker that fills anew each time). Prints each and the markdown row | figure | budget | measured |.

usage: bench/openings.py [--build build] [--cores 0,1]
"""
import argparse
import json
import os
import subprocess
import sys

BENCHES = ["event_screens", "forge", "swords", "shopscreens"]
BUDGET_MS = 16.0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--cores", default="0,1")
    args = ap.parse_args()
    env = dict(os.environ, LP_NUM_THREADS=str(len(args.cores.split(","))), SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    results = []
    for b in BENCHES:
        exe = os.path.join(args.build, "bench", "bench_game_" + b)
        out = subprocess.run(["taskset", "-c", args.cores, exe, "--benchmark_filter=BM_Open",
                              "--benchmark_format=json"], env=env, capture_output=True, text=True, check=True)
        for r in json.loads(out.stdout)["benchmarks"]:
            name = r["name"].split("/")[0]
            if "first_open_ms" in r:
                ms = r["first_open_ms"] + r.get("first_frame_ms", 0)
                what = "opening %.1f + first frame %.1f ms" % (r["first_open_ms"], r.get("first_frame_ms", 0))
            elif "first_ms" in r:
                ms, what = r["first_ms"], "opening and first frame"
            else:
                ms, what = r["real_time"], "mean opening and its frame"
            results.append((ms, name, what))
            print("%-24s %6.1f ms  %s" % (name, ms, what), file=sys.stderr)
    worst = max(results)
    print("| opening a screen on the main thread, worst (%s) | ≤ %.0f ms | %.1f ms %s |"
          % (worst[1], BUDGET_MS, worst[0], "ok" if worst[0] <= BUDGET_MS else "over"))


if __name__ == "__main__":
    main()
