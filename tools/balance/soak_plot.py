#!/usr/bin/env python3
"""Reads the soak's memory samples (jianxiu-soak's CSV: turns,lives,rss_kib,seconds), prints the curve's
figures, draws it to a PNG and fails when resident memory grew by more than the allowed share after
the warm-up. Growth is the highest sample after the warm-up against the sample that ends it.

usage: soak_plot.py CSV PNG [--warmup TURNS] [--limit PERCENT] (the warm-up is a tenth of the turns by default)"""
import argparse
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]


def figures(rows, warmup):
    """The warm-up sample, the growth after it and the curve's extremes; None when too few samples."""
    end_turns = rows[-1]["turns"]
    if warmup is None:
        warmup = end_turns / 10
    after = [r for r in rows if r["turns"] >= warmup]
    if len(after) < 2:
        return None
    base = after[0]
    peak = max(after, key=lambda r: r["rss_kib"])
    return {
        "turns": int(end_turns),
        "lives": int(rows[-1]["lives"]),
        "seconds": rows[-1]["seconds"],
        "samples": len(rows),
        "start_kib": rows[0]["rss_kib"],
        "warm_turns": int(base["turns"]),
        "warm_kib": base["rss_kib"],
        "peak_kib": peak["rss_kib"],
        "peak_turns": int(peak["turns"]),
        "end_kib": rows[-1]["rss_kib"],
        "growth": (peak["rss_kib"] - base["rss_kib"]) / base["rss_kib"],
    }


def plot(rows, f, limit, path):
    fig, ax = plt.subplots(figsize=(8, 4.2))
    xs = [r["turns"] / 1000 for r in rows]
    ax.plot(xs, [r["rss_kib"] / 1024 for r in rows], color="#7a2e1d", lw=1.4, marker=".", ms=3,
            label="resident memory")
    ax.plot(xs, [r["heap_kib"] / 1024 for r in rows], color="#2e4a6b", lw=1.2, label="bytes held allocated")
    ax.axvline(f["warm_turns"] / 1000, color="#8a6d3b", ls=":", lw=1, label="end of warm-up")
    ax.axhline(f["warm_kib"] * (1 + limit) / 1024, color="#2e6b3a", ls="--", lw=1,
               label=f"warm-up level + {limit:.0%}")
    ax.set_xlabel("turns played (thousands)")
    ax.set_ylabel("MiB")
    ax.set_ylim(bottom=0)
    ax.set_title(f"Soak: {f['turns']:,} turns in {f['lives']} lives, {f['seconds']:.0f} s; "
                 f"growth after warm-up {f['growth']:+.1%}")
    ax.legend(loc="lower right", fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("csv")
    ap.add_argument("png")
    ap.add_argument("--warmup", type=float, help="turns counted as warm-up")
    ap.add_argument("--limit", type=float, default=5, help="growth allowed after the warm-up, per cent")
    a = ap.parse_args()
    rows = read(a.csv)
    f = figures(rows, a.warmup) if rows else None
    if f is None:
        print(f"soak: {a.csv} holds too few samples after the warm-up")
        return 1
    limit = a.limit / 100
    plot(rows, f, limit, a.png)
    print(f"soak: {f['turns']} turns, {f['lives']} lives, {f['seconds']:.1f} s, {f['samples']} samples")
    print(f"soak: resident {f['start_kib'] / 1024:.1f} MiB at the start, {f['warm_kib'] / 1024:.1f} MiB after "
          f"the warm-up (turn {f['warm_turns']}), peak {f['peak_kib'] / 1024:.1f} MiB (turn {f['peak_turns']}), "
          f"{f['end_kib'] / 1024:.1f} MiB at the end")
    ok = f["growth"] <= limit
    print(f"soak: growth after the warm-up {f['growth']:+.2%} (limit {a.limit:g} %): {'ok' if ok else 'TOO MUCH'}")
    print(f"soak: curve in {a.png}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
