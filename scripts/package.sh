#!/usr/bin/env bash
# Builds the Debian package of Karvelo: build/karvelo_<version>_amd64.deb
# (or into the folder given as the first argument).
#
# The programs of the package read their shipped data from
# /usr/share/karvelo, so they are built in a tree of their own (BUILD-deb,
# programs only); the development build keeps reading the source tree's
# data/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build}
tree=${out%/}-deb

bash scripts/setup.sh
# Debian's hardening flags, and the standard library's checks as in every
# build of ours.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS) -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DKARVELO_BUILD_TESTS=OFF -DKARVELO_BUILD_BENCH=OFF -DKARVELO_DATA_DIR=/usr/share/karvelo >/dev/null
cmake --build "$tree" -j2
cpack --config "$tree/CPackConfig.cmake" -B "$tree/package" >/dev/null
mkdir -p "$out"
for deb in "$tree"/package/*.deb; do
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
done
