#!/usr/bin/env bash
# Downloads a 1 GiB file from nginx on loopback with karvelo-get and with
# curl -o, alternately, three times each, and prints the wall times, the
# medians and karvelo-get's peak resident memory.
#   bench/http_download.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
get=$build/src/apps/karvelo-get/karvelo-get
work=$(mktemp -d /var/tmp/karvelo-bench.XXXXXX)
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/www" "$work/tmp" "$work/out"
chmod 755 "$work" "$work/www"  # nginx workers may run as another user
head -c $((1 << 30)) /dev/urandom > "$work/www/big.bin"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
daemon on;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path $work/tmp; proxy_temp_path $work/tmp; fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp; scgi_temp_path $work/tmp;
  sendfile on;
  server { listen 127.0.0.1:$port; root $work/www; }
}
CONF
nginx -c "$work/nginx.conf" -e "$work/error.log"
sleep 0.5
url=http://127.0.0.1:$port/big.bin

export KARVELO_HOME=$work/home XDG_CACHE_HOME=$work/cache
measure() { # leaves "seconds peak_kb" in $work/time
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/run.log" 2>&1 || {
    echo "failed: $*" >&2; cat "$work/run.log" >&2; exit 1; }
}
declare -a kg cu mem
for i in 1 2 3; do
  rm -f "$work/out/"*
  measure "$get" --quiet -o "$work/out/big.bin" "$url"
  read -r t m < "$work/time"; kg+=("$t"); mem+=("$m")
  cmp -s "$work/out/big.bin" "$work/www/big.bin" || { echo "karvelo-get: file differs" >&2; exit 1; }
  rm -f "$work/out/"*
  measure curl -s -o "$work/out/big.bin" "$url"
  read -r t m < "$work/time"; cu+=("$t")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
echo "karvelo-get seconds: ${kg[*]}  median $(median "${kg[@]}")  peak RSS KB: ${mem[*]}"
echo "curl -o     seconds: ${cu[*]}  median $(median "${cu[@]}")"
