#!/usr/bin/env bash
# Redraws the pictures of the main window in docs/screenshots/ (offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build/tests/mainwindow/window_screenshots docs/screenshots
