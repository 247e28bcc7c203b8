#!/usr/bin/env bash
# Builds the game and its Data folder (release preset) and runs the game in
# the build folder, where the content tool put Data. Arguments are passed to
# the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
cmake --preset release
cmake --build --preset release -j "$jobs" --target quillmoor content
cd build/release
exec app/quillmoor "$@"
