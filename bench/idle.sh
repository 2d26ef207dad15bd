#!/usr/bin/env bash
# CPU of the game while it idles in a real window (xvfb) on two cores: the menu with its idle
# animation, the settings dialog open, and a new life's main screen waiting for the player. Each
# case plays its script on the virtual clock, hands over to the window loop, settles, then counts
# the process's user + system time (all threads, llvmpipe's included) over a span of wall time.
# Prints markdown table rows: | figure | budget | measured |.
#   bench/idle.sh [BUILD_DIR] [SECONDS]    cores: IDLE_CORES (default 4,5)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
span="${2:-10}"
cores="${IDLE_CORES:-4,5}"
game="$build/src/jianxiu"
[ -x "$game" ] || { echo "idle.sh: no game at $game (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "idle.sh: xvfb-run is missing (scripts/setup.sh installs xvfb)" >&2; exit 1; }
tick=$(getconf CLK_TCK)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints the percentage of one core the game used over the span, for one script.
measure() {
  local script="$1" pidfile="$work/pid" out="$work/run.log"
  rm -rf "$work/data" "$pidfile"
  xvfb-run -a -s "-screen 0 1080x1920x24" sh -c \
    'echo $$ > "$1"; shift; exec "$@"' sh "$pidfile" \
    env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy taskset -c "$cores" \
    "$game" --script "$script" --then-window --data "$work/data" >"$out" 2>&1 &
  local runner=$!
  for _ in $(seq 100); do [ -s "$pidfile" ] && break; sleep 0.05; done
  local pid; pid=$(cat "$pidfile")
  sleep 4   # start-up, the script, and the first frames of the window
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "idle.sh: the game ended early on $script:" >&2; cat "$out" >&2; exit 1
  fi
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$span"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$runner" || true
  awk -v d="$((b - a))" -v t="$tick" -v s="$span" 'BEGIN { printf "%.1f %%", 100 * d / t / s }'
}

menu=$(measure "$here/idle/menu.jsonl")
talent=$(measure "$here/idle/talent.jsonl")
settings=$(measure "$here/idle/settings.jsonl")
main=$(measure "$here/idle/main.jsonl")
echo "| CPU while the menu idles in a window (its title floating), two cores | ≤ 25 % of one core | $menu |"
echo "| CPU on a screen where nothing moves in a window (the talent screen waiting), two cores | ≤ 3 % of one core | $talent |"
echo "| CPU with the settings dialog open over the menu in a window (the menu stands still behind its dim), two cores | ≤ 3 % of one core | $settings |"
echo "| CPU on the main screen waiting for the player in a window (its swords sway), two cores | ≤ 25 % of one core (an idle animation runs) | $main |"
