#!/usr/bin/env bash
# CI's reliability stage, after the normal tests: the whole suite under AddressSanitizer and UBSan, each
# fuzz target for a short fixed time on its corpus, the kill test and a short monkey under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
stage() { echo "reliability: $1 ($(( SECONDS - start ))s in)"; }

stage "sanitized build and tests"
bash scripts/sanitize.sh

stage "fuzzing"
bash scripts/fuzz.sh "${JX_FUZZ_SECONDS:-30}"

stage "kill test"
python3 scripts/kill-test.py build/src/jianxiu --kills "${JX_KILLS:-200}" --seed 1

stage "monkey"
data=$(mktemp -d)
for seed in 1 2; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy scripts/asan-env.sh build-asan/src/jianxiu \
    --monkey "$seed" --seconds "${JX_MONKEY_SECONDS:-300}" --data "$data/$seed"
done
rm -rf "$data"
stage "done"
