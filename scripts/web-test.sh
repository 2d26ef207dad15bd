#!/usr/bin/env bash
# The web job: sets up, builds the browser version, runs the engine, framework and rules tests under
# node, then drives the real page in headless chromium (tests/web). Expects the native build in build/
# (scripts/test.sh makes it; the browser tests compare with its previews).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-web.sh
bash scripts/web-build.sh
# shellcheck source=web-env.sh
source scripts/web-env.sh

# What node cannot give a wasm test, these cases are the native suite's alone: OpenGL, an open audio
# device (SDL's dummy driver needs a thread), a second process, a kill or the real binary (the
# screens' play scripts), threads, time zones other than the JavaScript engine's, the desktop's user
# folder, a process reading back its own standard output, and GCC's wording (the layering checks).
NODE_SKIP=(
  'Renderer(Lifetime|Window)?Test\.'
  'AudioMixerTest\.' 'AudioSourceTest\..*/Mixer'
  'KeyValueStoreTest\.AKilledProcessLeavesItsLastWrite' 'KillTest\.' 'DeterminismTest\.AReloadedLifeReplaysTheSame'
  '[A-Za-z]+Script\.' 'Layering\.' 'Log\.TheConsoleLinesCarryTheNameTheApplicationGives'
  'DeterministicRandomTest\.AnotherThreadDrawsTheSameWithItsOwnHasher'
  'TimeZoneTest\.' 'DataTest\.(CountsEarnedAfterTheLoadSurviveTheFirstSaveOfTheDay|DailyReset)'
  'KeyValueStoreTest\.TheUserDataPathLiesInTheAppsOwnFolder'
)
skip=$(IFS='|'; echo "${NODE_SKIP[*]}")
# ctest's cases, one node process per test program (scripts/web-node-tests.py).
/usr/bin/python3 scripts/web-node-tests.py build-web "$skip" "$(nproc)"

cat build-web/site/sizes.txt
(cd tests/web && node --test --test-concurrency=1)
