#!/usr/bin/env bash
# The ZIP repair on a 1 GiB archive of 2,000 members (cached): the scan in
# GB/s (bench_zipfix), and the whole repair by karvelo-zipfix against `cp` of
# the same file in the same run (hyperfine).
#   bench/zip_repair_bench.sh [runs]     (default 10; the build must be built)
# The archives are made once in $KARVELO_BENCH_DIR (default /var/tmp/karvelo-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build=${KARVELO_BUILD_DIR:-build}
dir=${KARVELO_BENCH_DIR:-/var/tmp/karvelo-bench}
export KARVELO_BENCH_DIR=$dir
mkdir -p "$dir"

if [ ! -f "$dir/sound.zip" ] || [ ! -f "$dir/streamed.zip" ]; then
  echo "making the archives in $dir ..." >&2
  members="$dir/members"
  rm -rf "$members" && mkdir -p "$members"
  # 2,000 members of 536,870 bytes that do not compress: 1 GiB stored.
  /usr/bin/python3 - "$members" <<'PY'
import os, sys
for i in range(2000):
    with open(os.path.join(sys.argv[1], f"member{i:04d}.bin"), "wb") as f:
        f.write(os.urandom(536870))
PY
  (cd "$members" && zip -q -0 -X "$dir/sound.zip" member*.bin)
  (cd "$members" && zip -q -0 -X - member*.bin | cat >"$dir/streamed.zip")
  rm -rf "$members"
fi
cat "$dir/sound.zip" "$dir/streamed.zip" >/dev/null # into the page cache

"$build/bench/tools/bench_zipfix" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true

zipfix="$build/src/apps/karvelo-zipfix/karvelo-zipfix"
hyperfine --warmup 2 --runs "$runs" \
  --prepare "rm -f '$dir/copy.zip' '$dir/copy.txt'" \
  "cp '$dir/sound.zip' '$dir/copy.zip'" \
  "'$zipfix' '$dir/sound.zip' '$dir/copy.zip' >/dev/null"
rm -f "$dir/copy.zip" "$dir/copy.txt"
