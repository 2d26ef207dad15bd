#!/usr/bin/env bash
# Builds the browser version into build-web/site: the native build's generators make the assets, the
# libraries come from scripts/web-deps.sh (cached), then emscripten builds the game, the tests that run
# under node, and the page with its packages. JX_WEB_TESTS=OFF builds the page alone.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=web-env.sh
source scripts/web-env.sh
deps=$(bash scripts/web-deps.sh | tail -1)
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target jx_art -j "$JX_WEB_JOBS"
# The compiler cache lives with the other web caches, so a second build on this machine is quick. CI
# builds once from a clean clone: there the cache would only cost its lookups, and the precompiled
# headers (JX_PCH), which a cache passes over, save more.
launcher=()
if command -v ccache >/dev/null && [ "${CI:-}" != true ]; then
  export CCACHE_DIR=${CCACHE_DIR:-$JX_WEB_CACHE/ccache}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Optimised for size: the download is what a player waits for, and -Os compiles quicker than -O3.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DJX_WEB_DEPS="$deps" "${launcher[@]}" \
  -DJX_NATIVE_ASSETS="$PWD/build/assets" -DJX_BUILD_TESTS="${JX_WEB_TESTS:-ON}" >/dev/null
cmake --build build-web -j "$JX_WEB_JOBS"
