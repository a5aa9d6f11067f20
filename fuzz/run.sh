#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and, given a
# number of seconds, runs each target that long on its corpus in
# fuzz/corpus/<target>/ (new inputs are added there).
#   fuzz/run.sh            build only
#   fuzz/run.sh 60         build, then fuzz every target for 60 s
#   fuzz/run.sh 60 stream_reader   one target
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKARVELO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2
seconds=${1:-0}
[ "$seconds" -gt 0 ] || exit 0
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
for t in "${targets[@]}"; do
  exe=$(find build-fuzz -type f -name "${t}_fuzzer" | head -n 1)
  [ -n "$exe" ] || { echo "no fuzzer for $t" >&2; continue; }
  mkdir -p "fuzz/corpus/$t"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 "fuzz/corpus/$t"
done
