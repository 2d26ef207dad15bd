#!/usr/bin/env bash
# Runs the fuzz targets of build-asan (made by scripts/sanitize.sh) on a seed corpus built from the
# shipped files plus the inputs of earlier findings (fuzz/regressions/<target>/).
# Usage: scripts/fuzz.sh SECONDS [target...]  (targets: table record layout; default all three)
# JX_FUZZ_WORKERS (default 1, at most 4) runs that many fuzzing processes per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [target...]}"
shift
targets=("$@")
bin="${JX_FUZZ_BIN:-build-asan/fuzz}"
[ ${#targets[@]} -gt 0 ] || targets=(table record layout)
workers="${JX_FUZZ_WORKERS:-1}"
[ "$workers" -le 4 ] || workers=4
corpus=build-asan/fuzz-corpus
mkdir -p "$corpus"

python3 - "$corpus" <<'PY'
import glob, json, os, sys
out = sys.argv[1]
tables = ["tbglobal", "tbitem", "tblevel", "tbsword", "tbmonster", "tbevent", "tbgoods", "tbachievement"]
def put(target, name, data):
    d = os.path.join(out, target); os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f: f.write(data)
# A table input is one byte naming the table, then the file's text.
for i, t in enumerate(tables):
    put("table", t, bytes([i]) + open(f"assets/Config/{t}.json", "rb").read())
for p in glob.glob("assets/**/*.prefab", recursive=True):
    put("layout", p.replace("/", "_"), open(p, "rb").read())
# Records: the saved lives the end-to-end scripts start from.
for p in glob.glob("tests/game/**/scripts/*.json*", recursive=True):
    for n, line in enumerate(open(p, encoding="utf-8")):
        line = line.strip()
        if not line or line.startswith("#"): continue
        try: cmd = json.loads(line)
        except ValueError: continue
        rec = cmd.get("record") if isinstance(cmd, dict) else None
        if rec is None and p.endswith(".json") and isinstance(cmd, dict): rec = cmd
        if isinstance(rec, dict):
            put("record", f"{os.path.basename(p)}_{n}", json.dumps(rec, ensure_ascii=False).encode())
put("record", "empty", b"{}")
PY

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t" fuzz/regressions/$t build-asan/fuzz-findings/$t
  echo "fuzz: $t for ${seconds}s"
  # The regressions must still pass before new ground is searched.
  if ls fuzz/regressions/$t/* >/dev/null 2>&1; then scripts/asan-env.sh "$bin"/fuzz_$t fuzz/regressions/$t/*; fi
  scripts/asan-env.sh "$bin"/fuzz_$t "$corpus/$t" fuzz/regressions/$t -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-asan/fuzz-findings/$t/ \
    $( [ "$workers" -gt 1 ] && echo "-fork=$workers" ) 2>&1 | grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE|ERROR|SUMMARY|crash-|leak-|timeout-|INFO: fuzzed' || true
  [ ${PIPESTATUS[0]} -eq 0 ]
done
