#!/usr/bin/env bash
# Configures build-asan (clang, AddressSanitizer and UBSan, the fuzz targets beside the game, no
# benchmarks: their timings mean nothing here) and builds the named targets, or everything.
# Usage: scripts/asan-build.sh [target...]; JX_JOBS, JX_CMAKE_ARGS as for scripts/sanitize.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JX_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 and line tables only: a fifth less compiling than -O2 -g, and reports still name file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DJX_BUILD_FUZZERS=ON -DJX_BUILD_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/asan-env.sh" ${JX_CMAKE_ARGS:-}
if [ $# -eq 0 ]; then
  cmake --build build-asan -j "$jobs"
else
  cmake --build build-asan -j "$jobs" --target "$@"
fi
