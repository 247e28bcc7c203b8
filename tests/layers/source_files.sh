#!/usr/bin/env bash
# The project's sources and headers under <root>, one path a line relative to
# it, sorted: in a git work tree the files git tracks or would track (not the
# ignored build folders), elsewhere (a copy of the tree) every such file
# outside build/ and the hidden folders.
#
#     source_files.sh <root>
set -euo pipefail
cd "$1"
patterns=('*.h' '*.hpp' '*.cpp' '*.cc' '*.cxx' '*.c' '*.inl')
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  # Tracked files deleted in the work tree are left out.
  git ls-files -co --exclude-standard -- "${patterns[@]}" | while IFS= read -r file; do
    [ -f "$file" ] && printf '%s\n' "$file"
  done | sort -u
else
  names=()
  for pattern in "${patterns[@]}"; do names+=(-o -name "$pattern"); done
  find . -path ./build -prune -o -path './.*' -prune -o -type f \( "${names[@]:1}" \) -print |
    sed 's#^\./##' | sort
fi
