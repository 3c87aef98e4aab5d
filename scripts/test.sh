#!/usr/bin/env bash
# Builds dunkavor with its tests (installing what is missing) and runs every test.
# DUNKAVOR_TEST_JOBS sets how many tests run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default -j "${DUNKAVOR_TEST_JOBS:-$(nproc)}"
