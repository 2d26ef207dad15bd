#!/usr/bin/env bash
# CI's reliability stage, after the normal tests: the whole suite under AddressSanitizer and UBSan, each
# fuzz target for a short fixed time on its corpus, the soak, the kill test and a short monkey under the
# sanitizers.
# Every stage runs even when an earlier one failed; the run fails if any did.
set -uo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
failed=()
stage() {
  local name=$1
  shift
  echo "reliability: $name ($(( SECONDS - start ))s in)"
  "$@" || failed+=("$name")
}
# Two stores killed side by side, half the kills each: one per core of the CI machine.
kills() {
  local half=$(( ${JX_KILLS:-200} / 2 )) a b
  python3 scripts/kill-test.py build/src/jianxiu --kills "$half" --seed 1 & a=$!
  python3 scripts/kill-test.py build/src/jianxiu --kills "$half" --seed 2 & b=$!
  local ra rb
  wait $a; ra=$?
  wait $b; rb=$?
  [ $ra -eq 0 ] && [ $rb -eq 0 ]
}
monkeys() {
  local data rc=0
  data=$(mktemp -d)
  for seed in 1 2; do
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy scripts/asan-env.sh build-asan/src/jianxiu \
      --monkey "$seed" --seconds "${JX_MONKEY_SECONDS:-300}" --data "$data/$seed" || rc=1
  done
  rm -rf "$data"
  return $rc
}

# On CI's two cores the sanitized build is most of this stage: the tests' own files, over half of it,
# compile unoptimised (cmake/UnoptimisedTests.cmake); the game's code keeps -O1 for the fuzzers' and the
# monkey's pace.
# JX_PREBUILT_FONTS (CI sets it to its native build) names a build of the same sources whose subset fonts
# the sanitized build copies instead of subsetting them again.
stage "sanitized build and tests" env JX_CMAKE_ARGS="-DCMAKE_PROJECT_INCLUDE=$PWD/cmake/UnoptimisedTests.cmake \
  -DJX_PREBUILT_FONTS=${JX_PREBUILT_FONTS:-}" bash scripts/sanitize.sh
# A fifth of the soak (about 16 s of its 80 on two cores): enough turns past the warm-up to see memory
# creep; `scripts/soak.sh` alone plays all 100 000.
stage "soak" bash scripts/soak.sh "${JX_SOAK_TURNS:-20000}"
stage "fuzzing" bash scripts/fuzz.sh "${JX_FUZZ_SECONDS:-15}"
stage "kill test" kills
stage "monkey" monkeys
echo "reliability: done in $(( SECONDS - start ))s${failed:+; failed: ${failed[*]}}"
[ ${#failed[@]} -eq 0 ]
