#!/usr/bin/env python3
"""Draws the balance simulator's plots from a report folder (lives.csv, summary.json, tiers.json):
realm reached over the lives of a campaign, turns per life, and monster health against the
player's damage by tier. Usage: plot.py DIR"""
import csv
import json
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def quartiles(values):
    values = sorted(values)
    if not values:
        return None
    def at(f):
        pos = f * (len(values) - 1)
        lo = int(pos)
        hi = min(lo + 1, len(values) - 1)
        return values[lo] + (pos - lo) * (values[hi] - values[lo])
    return at(0.25), at(0.5), at(0.75)


def by_life(rows, key):
    lives = {}
    for r in rows:
        lives.setdefault(int(r["life"]), []).append(int(r[key]))
    return sorted(lives.items())


def finish(fig, ax, title, path):
    """Titles the plot, adds its legend and writes it to `path`."""
    ax.set_title(title)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def realm_over_lives(rows, title, path):
    fig, ax = plt.subplots(figsize=(8, 4.8))
    lives = by_life(rows, "realm")
    xs = [life for life, _ in lives]
    q = [quartiles(v) for _, v in lives]
    # Every life as a faint dot, nudged sideways so the piles show their size.
    for life, values in lives:
        counts = {}
        for v in values:
            counts[v] = counts.get(v, 0) + 1
        for v, n in counts.items():
            ax.scatter([life] * 1, [v], s=8 + 120 * n / len(values), color="#8a6d3b", alpha=0.35, lw=0)
    ax.fill_between(xs, [a for a, _, _ in q], [c for _, _, c in q], color="#d4a94c", alpha=0.35, label="quartiles")
    ax.plot(xs, [b for _, b, _ in q], color="#7a2e1d", marker="o", label="median")
    ax.axhline(9, color="#2e6b3a", ls="--", lw=1, label="realm 9")
    ax.axhspan(2, 4, xmin=0, xmax=0.08, color="#2e6b3a", alpha=0.15, label="first-life target")
    ax.set_xlabel("life of the campaign")
    ax.set_ylabel("realm reached")
    ax.set_ylim(-0.3, 9.6)
    ax.set_xticks(xs)
    finish(fig, ax, title, path)


def turns_per_life(rows, title, path):
    fig, ax = plt.subplots(figsize=(8, 4.8))
    lives = by_life(rows, "turns")
    ax.boxplot([v for _, v in lives], positions=[life for life, _ in lives], widths=0.6, showfliers=True,
               flierprops={"markersize": 3, "alpha": 0.4})
    ax.axhspan(60, 150, color="#2e6b3a", alpha=0.12, label="first-life target 60–150")
    ax.set_xlabel("life of the campaign")
    ax.set_ylabel("turns lived")
    finish(fig, ax, title, path)


def tiers_plot(tiers, title, path):
    fig, ax = plt.subplots(figsize=(8, 4.8))
    names = sorted(tiers, key=int)
    xs = [int(t) for t in names]
    def med(values):
        return statistics.median(values) if values else float("nan")
    def band(values):
        q = quartiles(values)
        return q if q else (float("nan"),) * 3
    hp = [band(tiers[t]["hp"]) for t in names]
    dmg = [band(tiers[t]["damage"]) for t in names]
    trial_hp = [med(tiers[t]["trialHp"]) for t in names]
    trial_dmg = [band(tiers[t]["trialDamage"]) for t in names]
    ax.fill_between(xs, [a for a, _, _ in hp], [c for _, _, c in hp], color="#b0413e", alpha=0.2)
    ax.plot(xs, [b for _, b, _ in hp], color="#b0413e", marker="o", label="health of the monsters fought")
    ax.fill_between(xs, [a for a, _, _ in dmg], [c for _, _, c in dmg], color="#3e6fb0", alpha=0.2)
    ax.plot(xs, [b for _, b, _ in dmg], color="#3e6fb0", marker="o", label="damage dealt to them")
    ax.plot(xs, trial_hp, color="#5a1f1c", marker="s", ls="--", label="trial health")
    ax.errorbar(xs, [b for _, b, _ in trial_dmg],
                yerr=[[max(0, b - a) for a, b, _ in trial_dmg], [max(0, c - b) for _, b, c in trial_dmg]],
                color="#1c335a", marker="^", ls=":", capsize=3, label="damage in trials (quartiles)")
    ax.set_yscale("log")
    ax.set_xlabel("monster tier (trials passed)")
    ax.set_ylabel("health / damage per fight")
    ax.set_xticks(xs)
    finish(fig, ax, title, path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    with open(os.path.join(out, "lives.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    with open(os.path.join(out, "summary.json")) as f:
        summary = json.load(f)
    with open(os.path.join(out, "tiers.json")) as f:
        tiers = json.load(f)
    name = f'{summary["policy"]}, {summary["lives"]} lives, seed {summary["seed"]}'
    realm_over_lives(rows, f"Realm reached over lives ({name})", os.path.join(out, "realm_over_lives.png"))
    turns_per_life(rows, f"Turns per life ({name})", os.path.join(out, "turns_per_life.png"))
    tiers_plot(tiers, f"Monster health against the player's damage ({name})", os.path.join(out, "tiers.png"))


if __name__ == "__main__":
    main()
