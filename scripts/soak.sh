#!/usr/bin/env bash
# The soak: the balance simulator's player plays on for TURNS cultivation turns in one process built with
# AddressSanitizer and UBSan (build-asan), its resident memory sampled as it goes. Fails on any sanitizer
# report (leaks at the exit included) or when memory grows by more than 5 % after the warm-up (the first
# tenth of the turns, at least 1000). Prints the curve's figures; the samples, the log and the plot are
# left in build-asan/soak/ (soak.csv, soak.log, soak.png), or in JX_SOAK_OUT.
# Usage: scripts/soak.sh [TURNS] (100000 by default; CI runs a short one); JX_JOBS as for scripts/sanitize.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
turns="${1:-100000}"
every=$(( turns / 100 > 100 ? turns / 100 : 100 ))
warmup=$(( turns / 10 > 1000 ? turns / 10 : 1000 ))
# The sanitizer keeps freed blocks aside to catch late uses. Its size classes grow to the most each has
# ever held aside, which creeps up over a long run (default 256 MB: +10 % and more over 100 000 turns, with
# the program's own heap flat); 4 MB still holds the last hundred turns' frees and keeps the creep small.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:quarantine_size_mb=4}"
bash scripts/asan-build.sh jianxiu-soak > /dev/null
out="${JX_SOAK_OUT:-build-asan/soak}"
mkdir -p "$out"
start=$SECONDS
rc=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy scripts/asan-env.sh build-asan/tools/balance/jianxiu-soak \
  --turns "$turns" --every "$every" --csv "$out/soak.csv" --store "$out/soak.db" > "$out/soak.log" 2>&1 || rc=$?
cat "$out/soak.log"
echo "soak: $(( SECONDS - start )) s wall under the sanitizers"
if [ $rc -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/soak.log"; then
  echo "soak: the run failed (exit $rc) or a sanitizer reported; see $out/soak.log"
  exit 1
fi
# Debian's python3, which has python3-matplotlib.
/usr/bin/python3 tools/balance/soak_plot.py "$out/soak.csv" "$out/soak.png" --warmup "$warmup"
