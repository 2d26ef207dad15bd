#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and UBSan (clang) in build-asan, with the fuzz
# targets beside them (benchmarks left out: their timings mean nothing here), and runs the tests; any
# report fails the run.
# Usage: scripts/sanitize.sh [ctest arguments...] (for instance -R 'Engine' to narrow it).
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
cmake --build build-asan -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
