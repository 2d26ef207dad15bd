#!/usr/bin/env bash
# Peak resident memory of the game over a whole life played by the end-to-end script, in a real window
# (Xvfb), on the measurement cores: the script runs on the virtual clock and every command's frame is
# drawn and presented. Prints the markdown row | figure | budget | measured |.
#   bench/memory.sh [BUILD_DIR] [CORES] [SIZE]     defaults: build 0,1 540x960
set -euo pipefail
BUILD=${1:-build}
CORES=${2:-0,1}
SIZE=${3:-540x960}
SRC=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(cd "$BUILD" && pwd)/src/jianxiu
SCRIPT=$SRC/tests/game/events/scripts/life.jsonl
BUDGET_MB=150
work=$(mktemp -d /tmp/jx-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"  # the script's screenshots land here
threads=$(($(tr -cd , <<<"$CORES" | wc -c) + 1))
LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  /usr/bin/time -f "%M" -o "$work/peak.kb" \
  taskset -c "$CORES" "$GAME" --script "$SCRIPT" --window --size "$SIZE" --data "$work/data" \
  >"$work/out.log" 2>&1 || { tail -20 "$work/out.log" >&2; exit 1; }
peak_mb=$(awk '{printf "%.1f", $1 / 1024}' "$work/peak.kb")
verdict=$(awk -v p="$peak_mb" -v b=$BUDGET_MB 'BEGIN { print (p <= b) ? "ok" : "over" }')
echo "| peak resident memory over a whole life, in a window ($SIZE) | ≤ $BUDGET_MB MB | $peak_mb MB $verdict |"
