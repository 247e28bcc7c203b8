#!/usr/bin/env bash
# Runs content_build once more into a temporary folder and compares every byte
# of its Data folder with the one the build made (the target "content"), so
# that the tests build the content set once, not twice.
#
#     check_content_build_twice.sh <content_build> <source folder> <build folder>
set -euo pipefail
tool=$1
sources=$2
built=$3/Data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$built/MasterFile.pvkmasterfile" ]; then
  echo "no content set built in $built" >&2
  exit 1
fi
"$tool" --no-lint "$sources" "$work/a"
if ! diff -r "$built" "$work/a/Data"; then
  echo "two builds of the content set differ" >&2
  exit 1
fi
echo "two builds, $(find "$work/a/Data" -type f | wc -l) files: same bytes"
