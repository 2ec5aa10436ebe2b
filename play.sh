#!/usr/bin/env bash
# Builds Yarrowbit and plays it in a window. Extra arguments go to the game,
# e.g. ./play.sh --size 720x1280
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target yarrowbit
exec build/release/desktop/yarrowbit "$@"
