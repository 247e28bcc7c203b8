#!/usr/bin/env bash
# Runs content_build twice into two temporary folders and compares every byte
# of the two Data folders.
#
#     check_content_build_twice.sh <content_build> <source folder>
set -euo pipefail
tool=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" --no-lint "$sources" "$work/a"
"$tool" --no-lint "$sources" "$work/b"
if ! diff -r "$work/a/Data" "$work/b/Data"; then
  echo "two builds of the content set differ" >&2
  exit 1
fi
echo "two builds, $(find "$work/a/Data" -type f | wc -l) files: same bytes"
