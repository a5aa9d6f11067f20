#!/usr/bin/env bash
# Installs every Debian package that building and testing Karvelo needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-svg-dev qt6-webengine-dev libgl-dev
  libcurl4-openssl-dev libssl-dev libpng-dev libopenjp2-7-dev libgumbo-dev
  libemf2svg-dev libwmf-dev fonts-urw-base35
  # tests, fuzzing and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # test peers and references
  nginx-light python3 python3-pyftpdlib vsftpd dante-server tinyproxy
  libmemcached11 libmemcachedutil2 libpcre2-posix3 libhiredis0.14
  curl wget aria2 hyperfine zip unzip imagemagick xauth xvfb time
  openssl ca-certificates
  # the zones of the daylight-saving tests
  tzdata
  scdoc lintian desktop-file-utils appstream # the Debian package: manual pages and checks
  xdotool xclip # the desktop tests: keys, clicks and the clipboard on Xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# proftpd for the FTP interop tests. Its package conflicts with vsftpd's, so
# it is unpacked beside it, never installed; the tests start it from there.
proftpd_root=/opt/karvelo-peers/proftpd
if [ ! -x "$proftpd_root/usr/sbin/proftpd" ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  download=$(mktemp -d)
  chmod 777 "$download"
  (cd "$download" && apt-get download proftpd-core) || {
    $SUDO apt-get update
    (cd "$download" && apt-get download proftpd-core)
  }
  $SUDO mkdir -p "$proftpd_root"
  $SUDO dpkg -x "$download"/proftpd-core_*.deb "$proftpd_root"
  rm -rf "$download"
fi
