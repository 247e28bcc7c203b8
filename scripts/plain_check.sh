#!/usr/bin/env bash
# The checks the asan build cannot make, because its unity batches and
# precompiled headers hide what a file misses:
#   1. every source and header changed since the last landing compiles on its
#      own, with the flags of a build without batches or precompiled headers
#      (a header with those of its source, or of a source beside it);
#   2. the libraries, built that way (-O0, no debug information, ccache when
#      present, in build/plain-check), call nothing a higher folder defines
#      (tests/layers/check_calls.sh).
#
#     scripts/plain_check.sh [base commit]
#
# The base is by default where main stood before its last move (main@{1}),
# else HEAD~1. QM_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QM_JOBS:-$(nproc)}
build=build/plain-check

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DQM_UNITY_BUILD=OFF -DQM_PRECOMPILED_HEADERS=OFF -DQM_BUILD_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  "${launcher[@]}" > /dev/null

failed=0
base=${1:-$(git rev-parse -q --verify 'main@{1}' 2>/dev/null || git rev-parse -q --verify HEAD~1 2>/dev/null || true)}
if [ -n "$base" ]; then
  # "<file relative to the top> <tab> <command without its output and input>"
  awk -v top="$(pwd)/" '
    /^ *"command": / { c = $0; sub(/^ *"command": "/, "", c); sub(/",$/, "", c)
                       gsub(/\\"/, "\"", c); gsub(/\\\\/, "\\", c)
                       sub(/ -o [^ ]+/, "", c); sub(/ -c [^ ]+$/, "", c); sub(/^[^ ]*ccache /, "", c) }
    /^ *"file": / { f = $0; sub(/^ *"file": "/, "", f); sub(/",?$/, "", f); sub(top, "", f); print f "\t" c }
  ' "$build/compile_commands.json" > "$build/commands.tsv"
  mapfile -t changed < <(git diff --name-only --diff-filter=AMR "$base" -- '*.h' '*.cpp' |
                         while read -r f; do [ -f "$f" ] && echo "$f"; done)
  echo "Compiling the ${#changed[@]} sources and headers changed since ${base:0:12} on their own"
  for file in "${changed[@]}"; do
    source=$file
    [[ $file == *.h ]] && source=${file%.h}.cpp
    command=$(awk -F'\t' -v f="$source" '$1 == f { print $2; exit }' "$build/commands.tsv")
    [ -z "$command" ] && command=$(awk -F'\t' -v d="$(dirname "$file")/" 'index($1, d) == 1 && substr($1, length(d) + 1) !~ /\// { print $2; exit }' "$build/commands.tsv")
    [ -z "$command" ] && { echo "  $file: no source of its folder is built here, not checked" >&2; continue; }
    if [[ $file == *.h ]]; then
      # Included from a file of its own, as a source includes it.
      printf '%s\t%s\n' "$file" "printf '#include \"$file\"\\n' | $command -fsyntax-only -x c++ -"
    else
      printf '%s\t%s\n' "$file" "$command -fsyntax-only $(pwd)/$file"
    fi
  done > "$build/alone.tsv"
  export QM_BUILD_DIR=$build
  compile_alone() {
    local file=${1%%$'\t'*} command=${1#*$'\t'} out
    if ! out=$(cd "$QM_BUILD_DIR" && sh -c "$command" 2>&1); then
      printf '%s does not compile on its own:\n%s\n' "$file" "$out"
      return 1
    fi
  }
  export -f compile_alone
  if [ -s "$build/alone.tsv" ]; then
    tr '\n' '\0' < "$build/alone.tsv" | xargs -0 -P "$jobs" -n 1 bash -c 'compile_alone "$0"' || failed=1
  fi
else
  echo "No base commit: no file is compiled on its own"
fi

cmake --build "$build" -j "$jobs" --target foundation engine engine_swf ui scripting game towerdefense
bash tests/layers/check_calls.sh . "$build" || failed=1
exit "$failed"
