#!/usr/bin/env bash
# Time from start to the first painted text view and hex view of a 2 GiB
# file (cached), and the peak memory beyond the file's mapping, for Lumetrix
# and, as the reference, for `less` showing its first screen of the same file.
#   bench/viewer_first_paint.sh [runs]      (default 5; build-viewer/ must be built)
# The file is made once in $KARVELO_BENCH_DIR (default /var/tmp/karvelo-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${KARVELO_BUILD_DIR:-build-viewer}
probe="$build/bench/viewer/viewer_first_paint"
dir=${KARVELO_BENCH_DIR:-/var/tmp/karvelo-bench}
mkdir -p "$dir"
text="$dir/big.txt"
binary="$dir/big.log"
if [ ! -f "$text" ] || [ "$(stat -c %s "$text")" -lt 2147483648 ]; then
  echo "making a 2 GiB file in $dir ..." >&2
  seq -f "line %012g: the quick brown fox jumps over the lazy dog" 1 34636834 >"$text"
fi
ln -f "$text" "$binary"
cat "$text" >/dev/null # into the page cache

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

lumetrix() { # view file -> "seconds beyond_mapping_kb" per run
  for _ in $(seq "$runs"); do
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
      "$probe" "$1" 2>/dev/null |
      awk '/first_paint_s/ {s=$2} /beyond_mapping_kb/ {m=$2} END {print s, m}'
  done
}

less_first_screen() { # -> "seconds peak_rss_kb" per run
  for _ in $(seq "$runs"); do
    /usr/bin/python3 - "$text" <<'PY'
import os, pty, select, sys, time
path = sys.argv[1]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm", LINES="40", COLUMNS="120", LESS="")
    os.execvp("less", ["less", path])
seen = b""
while b"line 000000000039" not in seen:
    ready, _, _ = select.select([fd], [], [], 10)
    if not ready:
        sys.exit("less showed nothing")
    seen += os.read(fd, 65536)
elapsed = time.monotonic() - start
with open(f"/proc/{pid}/status") as status:
    peak = next(int(l.split()[1]) for l in status if l.startswith("VmHWM:"))
os.write(fd, b"q")
os.waitpid(pid, 0)
print(f"{elapsed:.3f} {peak}")
PY
  done
}

report() { # name, lines of "seconds kb"
  local name=$1 rows
  rows=$(cat)
  printf '%-28s first paint %6.3f s (median of %s)   memory %7.1f MB\n' "$name" \
    "$(cut -d' ' -f1 <<<"$rows" | median)" "$runs" \
    "$(cut -d' ' -f2 <<<"$rows" | median | awk '{print $1/1024}')"
}

echo "file: $text ($(stat -c %s "$text") bytes)"
lumetrix "$text" | report "lumetrix text view"
lumetrix "$binary" | report "lumetrix hex view"
less_first_screen | report "less (reference)"
echo "memory: lumetrix = peak RSS beyond the file's mapped pages; less = peak RSS"
