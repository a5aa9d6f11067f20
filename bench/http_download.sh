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
. "$root/bench/download_race.sh"
race_downloads "$work" "$get" "$url" "$work/www/big.bin" "curl -o" "" ""
