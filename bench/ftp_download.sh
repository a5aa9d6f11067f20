#!/usr/bin/env bash
# Downloads a 1 GiB file from vsftpd on loopback with karvelo-get and with
# curl ftp://, alternately, three times each, and prints the wall times, the
# medians and karvelo-get's peak resident memory. Both use passive mode.
#   bench/ftp_download.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
get=$build/src/apps/karvelo-get/karvelo-get
work=$(mktemp -d /var/tmp/karvelo-bench.XXXXXX)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# vsftpd wants a root its anonymous user cannot write and an empty folder
# owned by root for its helper processes.
mkdir -p "$work/ftp" "$work/empty" "$work/out"
chmod 755 "$work" "$work/ftp"
head -c $((1 << 30)) /dev/urandom > "$work/ftp/big.bin"
chmod 644 "$work/ftp/big.bin"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
seccomp_sandbox=NO
anonymous_enable=YES
no_anon_password=YES
local_enable=NO
anon_root=$work/ftp
secure_chroot_dir=$work/empty
pasv_enable=YES
xferlog_enable=NO
CONF
[ "$(id -u)" = 0 ] || echo "run_as_launching_user=YES" >> "$work/vsftpd.conf"
vsftpd "$work/vsftpd.conf" &
server=$!
sleep 0.5
url=ftp://127.0.0.1:$port/big.bin

export KARVELO_HOME=$work/home XDG_CACHE_HOME=$work/cache
. "$root/bench/download_race.sh"
race_downloads "$work" "$get" "$url" "$work/ftp/big.bin" "curl ftp://" "--passive" "--ftp-pasv"
