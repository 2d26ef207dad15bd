#!/usr/bin/env bash
# Sets up the machine, builds everything (game, tools, tests, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# CI builds once and keeps nothing (JX_CI_BUILD=1): the game's code is the same -O2 build, without debug
# information (a third of the compile time), and the tests' own files, over half of what is compiled,
# are not optimised (cmake/UnoptimisedTests.cmake): the tests spend their time in the game's code.
extra=()
if [ "${JX_CI_BUILD:-0}" = 1 ]; then
  extra=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
         -DCMAKE_PROJECT_INCLUDE="$PWD/cmake/UnoptimisedTests.cmake")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build build
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)"
