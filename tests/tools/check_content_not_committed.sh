#!/usr/bin/env bash
# Nothing generated is committed: git tracks nothing under Data/, and no PNG,
# WAV, Ogg or font file under tools/content/. Skips (77) outside a git checkout.
#
#     check_content_not_committed.sh <source folder>
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check"
  exit 77
fi
found=$( { git ls-files -- Data; git ls-files -- tools/content | grep -iE '\.(png|wav|ogg|tvkfont)$' || true; } )
if [ -n "$found" ]; then
  echo "generated files are committed:" >&2
  echo "$found" >&2
  exit 1
fi
echo "no generated file is committed"
