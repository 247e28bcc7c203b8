#!/usr/bin/env bash
# Builds the game (release preset) and runs it from the top of the checkout,
# where it finds its Data folder. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
cmake --preset release
cmake --build --preset release -j "$jobs" --target quillmoor
exec build/release/app/quillmoor "$@"
