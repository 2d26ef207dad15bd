#!/usr/bin/env bash
# The whole performance table in one run, every row on the same two cores, one after another, so the
# rows are comparable with each other and with the floor program measured alongside the start.
#   bench/table.sh [BUILD_DIR] [CORES]     defaults: build 0,1
# Needs a built tree (scripts/test.sh builds one) and xvfb (scripts/setup.sh installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
cores="${2:-0,1}"
echo "| figure | budget | measured |"
echo "|---|---|---|"
python3 "$here/startup.py" --build "$build" --cores "$cores" | grep '^| '
FRAMES_CPUS="$cores" bash "$here/frames.sh" "$build" | grep '^| '
IDLE_CORES="$cores" bash "$here/idle.sh" "$build" | grep '^| '
python3 "$here/openings.py" --build "$build" --cores "$cores" | grep '^| '
bash "$here/memory.sh" "$build" "$cores" | grep '^| '
