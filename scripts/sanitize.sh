#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UBSan (clang) in build-asan, with the fuzz
# targets beside them (benchmarks left out: their timings mean nothing here), and runs the tests; any
# report fails the run.
# Usage: scripts/sanitize.sh [ctest arguments...] (for instance -R 'Engine' to narrow it).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JX_JOBS:-$(nproc)}"
bash scripts/asan-build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
