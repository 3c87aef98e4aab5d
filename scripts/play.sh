#!/usr/bin/env bash
# Builds dunkavor (installing what is missing) and starts the game. Extra arguments go to dunkavor.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " ${args[*]-} " != *" --headless "* ]]; then
  echo "No display found: playing headless (the scenes passed through are printed)."
  args=(--headless "${args[@]}")
fi
exec ./build/default/app/dunkavor "${args[@]}"
