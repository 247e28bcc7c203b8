#!/usr/bin/env bash
# Runs each sample for a few frames of a stepped clock on a virtual display and
# compares its last frame with its reference picture, reference/<sample>.png
# beside this script (a quarter-size picture; the tolerance is in
# PictureRule.h). Each must end with 0. Then the first sample's frame is
# compared with the second's reference: the rule must tell them apart.
# Without xvfb-run the test is skipped (exit code 77) with a message.
#
#     run_samples.sh <sample>...
#
# To make the reference pictures again (after a change that is meant to
# change what a sample draws), from the top of the checkout after a build:
#
#     QM_WRITE_SAMPLE_REFERENCES=1 samples/run_samples.sh build/asan/samples/sample_*
#
# and look at the pictures before committing them. A frame that does not
# match is kept as <sample>.last.png (full size) in the working folder.
set -euo pipefail
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed (Debian package xvfb): the samples are not run"
  exit 77
fi
here=$(realpath "$(dirname "$0")")
references="$here/reference"
# xvfb-run -a can pick a display another test is taking at the same time.
with_xvfb="$here/../tests/support/with_xvfb.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLMOOR_USER_DIR="$work/user"
export QUILLMOOR_WINDOWED=1
export QUILLMOOR_HEADLESS=1
export ALSOFT_DRIVERS=null
# Mesa's software driver keeps caches that LeakSanitizer would report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$QUILLMOOR_USER_DIR"

# run <sample> <options>...: the sample's status; its output in $work/<name>.out.
run() {
  local sample
  sample=$(realpath "$1")
  shift
  local name
  name=$(basename "$sample")
  # A sample that runs at all ends in seconds, minutes on a loaded machine:
  # the limit catches a hang only.
  (cd "$work" && timeout 900 "$with_xvfb" -s "-screen 0 1024x768x24" "$sample" --frames 90 "$@") \
    > "$work/$name.out" 2>&1
}

for sample in "$@"; do
  name=$(basename "$sample")
  if [ "${QM_WRITE_SAMPLE_REFERENCES:-0}" = 1 ]; then
    mkdir -p "$references"
    run "$sample" --write-reference "$references/$name.png" || { cat "$work/$name.out" >&2; exit 1; }
    echo "$name: wrote $references/$name.png"
    continue
  fi
  if ! run "$sample" --reference "$references/$name.png" --screenshot "$work/$name.last.png"; then
    echo "$name failed:" >&2
    cat "$work/$name.out" >&2
    if [ -f "$work/$name.last.png" ]; then
      cp "$work/$name.last.png" "$PWD/$name.last.png"
      echo "its last frame: $PWD/$name.last.png" >&2
    fi
    echo "When the change in what it draws is meant (new art, kinds or a new look), look at that frame and make" >&2
    echo "the references again: QM_WRITE_SAMPLE_REFERENCES=1 samples/run_samples.sh build/asan/samples/sample_*" >&2
    exit 1
  fi
  grep "against" "$work/$name.out"
done
[ "${QM_WRITE_SAMPLE_REFERENCES:-0}" = 1 ] && exit 0

if [ $# -ge 2 ]; then
  first=$(basename "$1")
  second=$(basename "$2")
  status=0
  run "$1" --reference "$references/$second.png" || status=$?
  if [ "$status" != 1 ]; then
    echo "$first's frame against $second's reference ended with $status, not 1 (a difference):" >&2
    cat "$work/$first.out" >&2
    exit 1
  fi
  echo "$first's frame differs from $second's reference, as it must"
fi
echo "every sample matched its reference picture"
