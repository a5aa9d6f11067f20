#!/usr/bin/env bash
# Runs karvelo-get --task on an 8 MB task file of the smallest records (a
# real first task, then records of 8 bytes each) and prints the wall time
# and the peak resident memory, three times. The first task asks a closed
# port on loopback without retries, so the run itself ends at once.
#   bench/task_file_memory.sh [KARVELO_GET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
get=${1:-$root/build/src/apps/karvelo-get/karvelo-get}
work=$(mktemp -d /var/tmp/karvelo-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export KARVELO_HOME=$work/home
mkdir -p "$KARVELO_HOME"

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$get" --quiet --retries 0 --connect-retries 0 --connect-delay 0 --retry-delay 0 \
  --save-task "$work/first.kvt" -o "$work/out.bin" "http://127.0.0.1:$port/file.bin"
/usr/bin/python3 - "$work/first.kvt" "$work/big.kvt" <<'PY'
import struct, sys
first = open(sys.argv[1], "rb").read()[4:]
smallest = b"TPF0\x00\x00\x00\x00"
count = 1 + (8 * 1024 * 1024 - 4 - len(first)) // len(smallest)
with open(sys.argv[2], "wb") as out:
    out.write(struct.pack("<i", count) + first + smallest * (count - 1))
print(f"task file: {count} records")
PY
ls -l "$work/big.kvt" | awk '{print "size:", $5, "bytes"}'
for run in 1 2 3; do
  /usr/bin/time -v "$get" --quiet --task "$work/big.kvt" 2> "$work/time.txt" >/dev/null || true
  wall=$(grep "Elapsed (wall clock)" "$work/time.txt" | awk '{print $NF}')
  peak=$(grep "Maximum resident set size" "$work/time.txt" | awk '{print $NF}')
  echo "run $run: wall $wall, peak resident $((peak / 1024)) MB"
done
