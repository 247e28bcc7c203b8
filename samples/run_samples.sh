#!/usr/bin/env bash
# Runs each sample for a few frames on a virtual display: each must end with
# 0, having found more than one colour in its back buffer. Without xvfb-run
# the test is skipped (exit code 77) with a message.
#
#     run_samples.sh <sample>...
set -euo pipefail
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed (Debian package xvfb): the samples are not run"
  exit 77
fi
# xvfb-run -a can pick a display another test is taking at the same time.
with_xvfb=$(realpath "$(dirname "$0")/../tests/support/with_xvfb.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLMOOR_USER_DIR="$work/user"
export QUILLMOOR_WINDOWED=1
export QUILLMOOR_HEADLESS=1
export ALSOFT_DRIVERS=null
# Mesa's software driver keeps caches that LeakSanitizer would report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$QUILLMOOR_USER_DIR"
for sample in "$@"; do
  name=$(basename "$sample")
  if ! (cd "$work" && timeout 120 "$with_xvfb" -s "-screen 0 1024x768x24" "$sample" --frames 90) > "$work/$name.out" 2>&1; then
    echo "$name failed:" >&2
    cat "$work/$name.out" >&2
    exit 1
  fi
  grep "colours" "$work/$name.out"
done
echo "every sample drew more than one colour"
