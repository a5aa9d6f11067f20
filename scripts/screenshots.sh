#!/usr/bin/env bash
# Redraws the pictures of the main window and its dialogs in
# docs/screenshots/ (offscreen). The new-download picture comes from the
# real program under Xvfb (tests/apps/KarveloDesktopTest).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build/tests/mainwindow/window_screenshots docs/screenshots
build/tests/dialogs/run_properties_screenshots docs/screenshots
build/tests/dialogs/options_screenshots docs/screenshots
