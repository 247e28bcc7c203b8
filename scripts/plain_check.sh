#!/usr/bin/env bash
# The checks the asan build cannot make, because its unity batches and
# precompiled headers hide what a file misses:
#   1. every source and header changed since the last landing, and every one
#      that includes a changed header (directly or through other headers of
#      the project), compiles on its own, with the flags of a build without
#      batches or precompiled headers (a header with those of its source, or
#      of a source beside it); with --all, every source and header;
#   2. the libraries, built that way (-O0, no debug information, ccache when
#      present, in build/plain-check), call nothing a higher folder defines
#      (tests/layers/check_calls.sh);
#   3. the fuzz replays, built that way, pass without the sanitizers.
#
#     scripts/plain_check.sh [base commit | --all]
#
# The base is by default where main stood before its last move (main@{1}),
# else every parent of HEAD. --all costs 20 to 40 CPU-minutes; a change to a
# header every file includes costs nearly as much. QM_JOBS limits the
# parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QM_JOBS:-$(nproc)}
build=build/plain-check

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DQM_UNITY_BUILD=OFF -DQM_PRECOMPILED_HEADERS=OFF -DQM_BUILD_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  "${launcher[@]}" > /dev/null

failed=0
# Without main's reflog (a fresh clone), the files that differ from any parent
# of HEAD: for a landing's merge, what it brought to main and what main
# brought to the branch.
base=${1:-$(git rev-parse -q --verify 'main@{1}' 2>/dev/null || git rev-parse 'HEAD^@' 2>/dev/null | tr '\n' ' ' || true)}
base=${base% }
if [ -n "$base" ]; then
  # "<file relative to the top> <tab> <command without its output and input>"
  awk -v top="$(pwd)/" '
    /^ *"command": / { c = $0; sub(/^ *"command": "/, "", c); sub(/",$/, "", c)
                       gsub(/\\"/, "\"", c); gsub(/\\\\/, "\\", c)
                       sub(/ -o [^ ]+/, "", c); sub(/ -c [^ ]+$/, "", c); sub(/^[^ ]*ccache /, "", c) }
    /^ *"file": / { f = $0; sub(/^ *"file": "/, "", f); sub(/",?$/, "", f); sub(top, "", f); print f "\t" c }
  ' "$build/compile_commands.json" > "$build/commands.tsv"
  # The project's includes, "<includer> <tab> <included>", each resolved as
  # the compiler does: beside the includer first, then from the top.
  git ls-files '*.h' '*.cpp' > "$build/tracked.txt"
  tr '\n' '\0' < "$build/tracked.txt" | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    awk -F: '
      function norm(p,   n, i, parts, out, k) {
        n = split(p, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
          if (parts[i] == "." || parts[i] == "") continue
          if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
          out[++k] = parts[i]
        }
        p = ""
        for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
        return p
      }
      FILENAME ~ /tracked.txt$/ { tracked[$0] = 1; next }
      { file = $1; name = substr($0, length($1) + 2)
        sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
        dir = file; sub(/[^\/]*$/, "", dir)
        to = norm(dir name)
        if (!(to in tracked)) to = norm(name)
        if (to in tracked) print file "\t" to }' "$build/tracked.txt" - > "$build/includes.tsv" || true
  if [ "$base" = --all ]; then
    mapfile -t changed < "$build/tracked.txt"
    echo "Compiling all ${#changed[@]} sources and headers on their own"
  else
    for commit in $base; do
      git diff --name-only --diff-filter=AMR "$commit" -- '*.h' '*.cpp'
    done | sort -u > "$build/changed.txt"
    # The changed files and, round after round, every file that includes one
    # of the set.
    mapfile -t changed < <(awk -F'\t' '
        FILENAME ~ /tracked.txt$/ { tracked[$0] = 1; next }
        FILENAME ~ /changed.txt$/ { if ($0 in tracked) set[$0] = 1; next }
        { n++; from[n] = $1; into[n] = $2 }
        END {
          do { grew = 0
               for (i = 1; i <= n; i++) if ((into[i] in set) && !(from[i] in set)) { set[from[i]] = 1; grew = 1 }
          } while (grew)
          for (f in set) print f
        }' "$build/tracked.txt" "$build/changed.txt" "$build/includes.tsv" | sort)
    echo "Compiling the $(grep -c . "$build/changed.txt" || true) sources and headers changed since" \
         "$(for commit in $base; do printf '%s ' "${commit:0:12}"; done)and those that include them, ${#changed[@]} in all, on their own"
  fi
  for file in "${changed[@]}"; do
    # A library's source: the libraries' build below compiles each on its own.
    [[ $file == *.cpp && $file =~ ^(foundation|engine|ui|scripting|game|towerdefense)/ ]] && continue
    if [[ $file == *.cpp ]]; then
      command=$(awk -F'\t' -v f="$file" '$1 == f { print $2; exit }' "$build/commands.tsv")
    else
      # A header with the flags of its source, else of a source that includes
      # it, of a source beside it, or of one in the folders below.
      command=$(awk -F'\t' -v h="$file" -v d="$(dirname "$file")/" '
          FILENAME ~ /includes.tsv$/ { if ($2 == h) includer[$1] = 1; next }
          { rest = substr($1, length(d) + 1); inside = index($1, d) == 1 }
          $1 == substr(h, 1, length(h) - 2) ".cpp" { own = $2 }
          ($1 in includer) && by == "" { by = $2 }
          inside && rest !~ /\// && beside == "" { beside = $2 }
          inside && below == "" { below = $2 }
          END { print own != "" ? own : by != "" ? by : beside != "" ? beside : below }
        ' "$build/includes.tsv" "$build/commands.tsv")
    fi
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
# 3. The fuzz replays pass with the C library's allocator as they do under
#    the sanitizer (their check that an input leaves nothing behind counts
#    the heap).
cmake --build "$build" -j "$jobs" --target fuzz_replays
ctest --test-dir "$build" -j "$jobs" -R '^fuzz\.' --output-on-failure || failed=1
exit "$failed"
