#!/usr/bin/env bash
# Builds the game and its Data folder (release preset) and runs the game in
# the build folder, where the content tool put Data. Arguments are passed to
# the game. Without a display (no desktop session: DISPLAY and
# WAYLAND_DISPLAY unset, SDL_VIDEODRIVER not chosen) it says so first, then
# builds and stops without starting the game (status 1).
set -euo pipefail
cd "$(dirname "$0")/.."

display=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  display=0
  echo "Quillmoor plays in a window, and this session has no screen to show it on (no desktop session, as over ssh)." >&2
  echo "It is built now all the same; to play, run scripts/play.sh again from a desktop session." >&2
fi

source scripts/deps.sh
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
cmake --preset release
cmake --build --preset release -j "$jobs" --target quillmoor content
if [ "$display" = 0 ]; then
  echo "Quillmoor is built (build/release) but not started: this session has no screen to show it on." >&2
  exit 1
fi
cd build/release
exec app/quillmoor "$@"
