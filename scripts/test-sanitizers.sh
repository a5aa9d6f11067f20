#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests; any report fails the test that met it. Without arguments: the
# layers without widgets (model, platform, net, engine, store, core, the ZIP
# repair, the terminal programs) and their tests, in build-san/. With --all:
# everything, windows and dialogs included, in build-san-all/ (hours on two
# cores). Reports of the libraries under Karvelo are suppressed by the files
# in tests/sanitizers/. Runs niced: the machine stays usable meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-san
widgetFreeOnly=ON
if [ "${1:-}" = --all ]; then
  dir=build-san-all
  widgetFreeOnly=OFF
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -DKARVELO_SANITIZE=ON \
  -DKARVELO_WIDGET_FREE_ONLY="$widgetFreeOnly" -DKARVELO_BUILD_BENCH=OFF >/dev/null
nice -n 10 cmake --build "$dir" -j2
nice -n 10 ctest --test-dir "$dir" -j2 --output-on-failure --timeout 900
