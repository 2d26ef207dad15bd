#!/usr/bin/env python3
"""Runs the web build's test cases under node, one process per test program instead of one per case.

Starting a test means compiling its whole wasm module again, which under ctest's one process per case
cost more than the cases themselves. The cases are ctest's (names, commands, environment, folder);
those matching SKIP (a regular expression on the name) are left out.

usage: web-node-tests.py BUILD_DIR SKIP [JOBS]
"""
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def cases(build, skip):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    programs = {}
    for t in json.loads(listing)["tests"]:
        command = t.get("command") or []
        if skip.search(t["name"]):
            continue
        filters = [a for a in command if a.startswith("--gtest_filter=")]
        if not filters:
            sys.exit("web-node-tests: %s is not a test program's case" % t["name"])
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        key = tuple(a for a in command if not a.startswith("--gtest_filter="))
        entry = programs.setdefault(key, {"names": [], "env": props.get("ENVIRONMENT", []),
                                          "cwd": props.get("WORKING_DIRECTORY", build)})
        entry["names"].append(filters[0][len("--gtest_filter="):])
    return programs


def run(item):
    command, entry = item
    env = dict(os.environ)
    env.update(v.split("=", 1) for v in entry["env"])
    argv = list(command) + ["--gtest_color=no", "--gtest_filter=" + ":".join(entry["names"])]
    done = subprocess.run(argv, cwd=entry["cwd"], env=env, capture_output=True, text=True, timeout=900)
    return command, entry, done


def main():
    build, skip = sys.argv[1], re.compile(sys.argv[2])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    programs = cases(build, skip)
    total = sum(len(e["names"]) for e in programs.values())
    failed = []
    # The largest programs first, so that the last one to finish is a short one.
    order = sorted(programs.items(), key=lambda kv: -len(kv[1]["names"]))
    with ThreadPoolExecutor(jobs) as pool:
        for command, entry, done in pool.map(run, order):
            name = os.path.basename(next(a for a in command if a.endswith(".js")))
            ran = len(re.findall(r"^\[ RUN      \]", done.stdout, re.M))
            print("%-32s %3d of %3d cases run%s" % (name, ran, len(entry["names"]),
                                                       "" if done.returncode == 0 else "  FAILED"))
            if done.returncode != 0 or ran != len(entry["names"]):
                failed.append(name)
                sys.stdout.write(done.stdout[-20000:] + done.stderr[-5000:])
    print("web-node-tests: %d cases in %d programs%s" % (total, len(programs),
                                                         "; failed: " + " ".join(failed) if failed else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
