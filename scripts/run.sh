#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Karvelo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/src/apps/karvelo/karvelo ]; then
  exec build/src/apps/karvelo/karvelo "$@"
fi
exec build/src/apps/karvelo-get/karvelo-get --help
