#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target jianxiu
exec ./build/src/jianxiu "$@"
