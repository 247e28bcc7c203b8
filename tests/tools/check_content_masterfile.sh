#!/usr/bin/env bash
# Rebuilds the master file of the built content set with make_masterfile.py (a
# writer of its own, independent of the engine's code) and compares it with
# the one the content tool wrote, byte for byte.
#
#     check_content_masterfile.sh <build folder> <make_masterfile.py>
set -euo pipefail
build=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$build/Data" "$work/Data"
rm "$work/Data/MasterFile.pvkmasterfile"
# Every other file, in ascending order of the engine's path text (backslashes).
mapfile -t files < <(cd "$work" && find Data -type f | sed 's#/#\\#g' | LC_ALL=C sort | sed 's#\\#/#g')
if [ "${#files[@]}" -eq 0 ]; then
  echo "no content in $build/Data" >&2
  exit 1
fi
python3 "$script" "$work" Data/MasterFile.pvkmasterfile "${files[@]}"
if ! cmp "$build/Data/MasterFile.pvkmasterfile" "$work/Data/MasterFile.pvkmasterfile"; then
  echo "the content tool's master file differs from the one rebuilt over ${#files[@]} files" >&2
  exit 1
fi
echo "master file of ${#files[@]} files: same bytes"
