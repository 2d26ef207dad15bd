#!/usr/bin/env bash
# The frame rows of the performance table: one busy frame of every screen at 540 × 960 on two cores
# (llvmpipe with two threads), headless, and the menu in a real window under xvfb; p90 per frame
# against the 8 ms budget, printed as markdown table rows.
#   bench/frames.sh [BUILD_DIR]     cores from FRAMES_CPUS (default 2,3)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bench="$build/bench/bench_game_frames"
cpus="${FRAMES_CPUS:-2,3}"
[ -x "$bench" ] || { echo "frames: $bench is not built (ninja -C $build bench_game_frames)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "frames: xvfb-run is missing (scripts/setup.sh installs xvfb)" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Frames are timed as fast as they go: no wait for the display's refresh.
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0
# Each screen in a process of its own, as a phone runs one game per process: a game started after
# another in the same process drew the same frames up to three times faster (the collection scrolling:
# 3 ms against 8 at p50), a state no player's first and only game is in.
files=()
for name in $(SDL_VIDEODRIVER=offscreen "$bench" --benchmark_list_tests --benchmark_filter='-BM_MenuWindowFrame'); do
  SDL_VIDEODRIVER=offscreen taskset -c "$cpus" "$bench" --benchmark_filter="^${name}\$" \
    --benchmark_format=json --benchmark_out="$out/headless-${name%%/*}.json" >/dev/null
  files+=("$out/headless-${name%%/*}.json")
done
# The real window: Xvfb's own work (the copy of every presented frame) runs on the same two cores.
taskset -c "$cpus" xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_VIDEODRIVER=x11 "$bench" \
  --benchmark_filter='^BM_MenuWindowFrame' --benchmark_format=json --benchmark_out="$out/window.json" >/dev/null

python3 - "${files[@]}" "$out/window.json" <<'EOF'
import json, sys
names = {
    "BM_MenuFrame": "menu frame, 540 × 960, two cores, headless",
    "BM_TalentFrame": "talent screen frame",
    "BM_MainHitFrame": "main screen in a fight, hit effect (all three post effects)",
    "BM_ForgeFrame": "forge frame (picker open)",
    "BM_CollectionScrollFrame": "collection frame while scrolling",
    "BM_ShopGrowingInFrame": "a screen coming in (the shop growing in over the main screen)",
    "BM_EventFrame": "story event frame",
    "BM_ShopFrame": "shop frame",
    "BM_SummaryFrame": "life summary frame",
    "BM_MenuWindowFrame": "the menu in a window on two cores (xvfb)",
}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        name = b["name"].split("/")[0]
        if b.get("error_occurred"):
            print(f"| {names.get(name, name)} | ≤ 8 ms at p90 | not measured: {b.get('error_message', '?')} |")
            continue
        print(f"| {names.get(name, name)} | ≤ 8 ms at p90 | {b['p90_ms']:.1f} ms p90 ({b['p50_ms']:.1f} ms p50) |")
EOF
