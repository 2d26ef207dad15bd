#!/usr/bin/env bash
# Sets up the machine, builds everything (game, tools, tests, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# CI builds once and keeps nothing, and debug information is a third of its compile time: it asks for
# the same optimised code without it (JX_NO_DEBUG_INFO=1).
extra=()
if [ "${JX_NO_DEBUG_INFO:-0}" = 1 ]; then
  extra=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build build
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)"
