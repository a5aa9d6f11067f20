#!/usr/bin/env bash
# Configures and builds Karvelo into ./build (Ninja, both cores), with the
# standard library's checks on (as distributions build), so that a
# violated precondition aborts the tests instead of passing unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >/dev/null
cmake --build build -j2
