#!/usr/bin/env bash
# The checks the asan build cannot make, in build/plain-check:
#   1. everything the release preset compiles (the target release_set: the
#      libraries, the game, the tools, the samples, the benchmarks) builds
#      with the release preset's flags (-O3 -DNDEBUG) and warnings as errors,
#      so a warning that only the optimiser sees fails here; without unity
#      batches or precompiled headers, so each of those sources compiles on
#      its own (in a fresh clone with a recorded base, as in CI: in unity
#      batches of one folder each, and 2 checks the release set's changed
#      sources too);
#   2. every other source and header changed since the base, and every one
#      that includes a changed header (directly or through other headers of
#      the project), compiles on its own with the flags of that build (a
#      header with those of its source, of a source that includes it, or of
#      one beside it): the tests' sources, which the asan build compiles in
#      batches after precompiled headers, and the headers that no source of
#      their own includes first (a header its own source includes first
#      compiled on its own in 1). With --all, every such file. Then, as the
#      tip's files alone would miss a fault a later commit mends, each commit
#      since the base that touches sources has the files it changed and their
#      includers compiled on their own in its own tree, but for those that
#      compile there as at the tip (scripts/plain_check_commits.sh: a cap,
#      QM_PLAIN_CHECK_COMMIT_FILES, bounds a long push);
#   3. the libraries of 1 call nothing a higher folder defines
#      (tests/layers/check_calls.sh);
#   4. the fuzz replays, built that way, pass without the sanitizers, and
#      every benchmark runs once (its smoke test).
#
#     scripts/plain_check.sh [base commit | --all]
#     scripts/plain_check.sh --record [--all]
#
# The base is by default where main stood before its last move (main@{1});
# with --record, and where main has no such entry (a fresh clone, as in CI),
# the commit of .ci/plain-checked that HEAD contains and that leaves the
# fewest files to check, so that a record and CI cover every commit since the
# last recorded check; with none, every file (scripts/plain_check_base.sh).
# --record: when the check passes on a tree without uncommitted changes,
# commits a line naming HEAD to .ci/plain-checked. --all
# costs about 12 CPU-minutes more than 1. QM_JOBS limits the parallel jobs;
# ccache is used when present. With QM_PLAIN_CHECK_BUILD_ONLY=1 only 1 runs
# (scripts/test.sh builds it first: its content tool makes the asan build's
# Data). A failed check ends with one line naming what failed (a log's last
# line); build/plain-check/failed.txt holds what it names.
set -euo pipefail
cd "$(dirname "$0")/.."
record=0
if [ "${1:-}" = --record ]; then
  record=1
  shift
fi
jobs=${QM_JOBS:-$(nproc)}
build=build/plain-check
source scripts/plain_check_base.sh
source scripts/plain_check_commits.sh
qm_plain_check_base "$record" "${1:-}" || exit 2

# What failed: the steps that failed and went on, and the step that stopped
# the script; named on its last line.
failures=()
step=''
qm_plain_report() {
  local status=$? line
  [ "$status" = 0 ] && return 0
  [ -n "$step" ] && failures+=("$step")
  [ "${#failures[@]}" -gt 0 ] || return 0
  line="$(IFS=';'; printf '%s' "${failures[*]}" | sed 's/;/; /g') (details above)"
  mkdir -p "$build"
  printf '%s\n' "$line" > "$build/failed.txt"
  printf 'Plain check FAILED: %s\n' "$line"
}
trap qm_plain_report EXIT
# A list in a line: its first five, then how many more.
qm_plain_first_five() {
  awk 'NR <= 5 { printf "%s%s", (NR > 1 ? ", " : ""), $0 } END { if (NR > 5) printf " and %d more", NR - 5 }' "$1"
}
rm -f "$build/failed.txt"
if [ "$base" = --all ] && [ -z "${1:-}" ] && [ "${QM_PLAIN_CHECK_BUILD_ONLY:-0}" != 1 ]; then
  echo "No commit of .ci/plain-checked is in HEAD's history: every file is checked"
fi
# 1 compiles the release set one file at a time, so that each of its sources
# compiles on its own there; in a fresh clone with a recorded base (CI) it
# compiles it in unity batches of one folder each instead (a third of the
# time), and 2 compiles on their own the release set's files changed since
# the base too: the files the check saw pass alone, with the same includes,
# need no second look. QM_PLAIN_CHECK_BATCHES=0 or 1 chooses. (A record
# outside a fresh clone keeps the build as it is: no batches.)
fresh=0
git rev-parse -q --verify 'main@{1}' > /dev/null 2>&1 || fresh=$recorded
batches=${QM_PLAIN_CHECK_BATCHES:-$fresh}

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
step="the configuration of $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=ON \
  -DQM_UNITY_BUILD="$batches" -DQM_UNITY_BY_FOLDER=ON -DQM_UNITY_BATCH_SIZE=16 -DQM_PRECOMPILED_HEADERS=OFF -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}" > /dev/null
# The objects of sources moved or removed since the last run would stay behind,
# and 3 reads every object of the folder: drop what the build no longer makes.
ninja -C "$build" -t cleandead > /dev/null
# 1, and the fuzz replays and the Data of the benchmarks for 4.
step="the build of the release set, the fuzz replays and the Data with the release flags and warnings as errors ($build)"
cmake --build "$build" -j "$jobs" --target release_set fuzz_replays content
step=''
[ "${QM_PLAIN_CHECK_BUILD_ONLY:-0}" = 1 ] && exit 0

failed=0
if [ -n "$base" ]; then
  # "<file relative to the top> <tab> <command without its output and input>
  # <tab> 1 when 1 compiled the file on its own (its object is there), else
  # 0"; each source of a unity batch with the batch's command.
  awk -v top="$(pwd)/" -v build="$build/" '
    /^ *"command": / { c = $0; sub(/^ *"command": "/, "", c); sub(/",$/, "", c)
                       gsub(/\\"/, "\"", c); gsub(/\\\\/, "\\", c)
                       o = c; sub(/.* -o /, "", o); sub(/ .*/, "", o)
                       sub(/ -o [^ ]+/, "", c); sub(/ -c [^ ]+$/, "", c); sub(/^[^ ]*ccache /, "", c) }
    /^ *"file": / { f = $0; sub(/^ *"file": "/, "", f); sub(/",?$/, "", f)
                    if (f ~ /\/Unity\/unity_[^\/]*$/) {
                      while ((getline line < f) > 0)
                        if (line ~ /^#include "/) { sub(/^#include "/, "", line); sub(/"$/, "", line); sub(top, "", line)
                                                    print line "\t" c "\t0" }
                      close(f)
                      next
                    }
                    sub(top, "", f)
                    print f "\t" c "\t" ((system("test -f \"" build o "\"") == 0) ? 1 : 0) }
  ' "$build/compile_commands.json" > "$build/commands.tsv"
  # The project's includes, "<includer> <tab> <included>".
  git ls-files '*.h' '*.cpp' > "$build/tracked.txt"
  tr '\n' '\0' < "$build/tracked.txt" | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    qm_plain_includes "$build/tracked.txt" > "$build/includes.tsv" || true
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
    # A source 1 compiled, and a header such a source of its own includes
    # first, compiled on their own there.
    own=$file
    [[ $file == *.h ]] && own=${file%.h}.cpp
    if awk -F'\t' -v f="$own" '$1 == f && $3 == 1 { found = 1 } END { exit !found }' "$build/commands.tsv" &&
       { [ "$own" = "$file" ] ||
         [ "$(grep -m1 '^[[:space:]]*#[[:space:]]*include' "$own")" = "#include \"$file\"" ]; }; then
      continue
    fi
    command=$(qm_plain_alone_command "$file" "$build/includes.tsv" "$build/commands.tsv")
    [ -z "$command" ] && { echo "  $file: no source of its folder is built here, not checked" >&2; continue; }
    qm_plain_alone_line "$(pwd)" "$file" "$command" "$file"
  done > "$build/alone.tsv"
  # Each commit since the base, in its own tree (scripts/plain_check_commits.sh).
  if [ "$base" != --all ]; then
    # shellcheck disable=SC2086
    qm_plain_commit_plan $base > "$build/commit-plan.tsv"
    rm -rf "$build/commits"
    if [ -s "$build/commit-plan.tsv" ]; then
      echo "Compiling on their own, each in the commit that changed it, $(wc -l < "$build/commit-plan.tsv")" \
           "files of $(cut -f1 "$build/commit-plan.tsv" | sort -u | wc -l) commits since the base that the tip does not cover"
      qm_plain_commit_lines "$build/commit-plan.tsv" "$build/commands.tsv" "$build/commits" >> "$build/alone.tsv"
    fi
  fi
  if ! qm_plain_compile_alone "$build/alone.tsv" "$jobs" "$build" "$PWD/$build/alone-failed.txt"; then
    failed=1
    sort -o "$build/alone-failed.txt" "$build/alone-failed.txt"
    count=$(grep -c . "$build/alone-failed.txt" || true)
    if [ "$count" = 1 ]; then
      failures+=("$(cat "$build/alone-failed.txt") does not compile on its own")
    else
      failures+=("$count files do not compile on their own: $(qm_plain_first_five "$build/alone-failed.txt")")
    fi
  fi
  rm -rf "$build/commits"
else
  echo "No base commit: no file is compiled on its own"
fi

# 3.
if ! bash tests/layers/check_calls.sh . "$build"; then
  failed=1
  failures+=("the call check (a library calls what a higher folder defines, tests/layers/check_calls.sh)")
fi
# 4. The fuzz replays pass with the C library's allocator as they do under
#    the sanitizer (their check that an input leaves nothing behind counts
#    the heap); each benchmark runs once (the asan preset does not build them).
rm -f "$build/Testing/Temporary/LastTestsFailed.log"
if ! ctest --test-dir "$build" -j "$jobs" -R '^fuzz\.|\.smoke$' --output-on-failure; then
  failed=1
  if [ -s "$build/Testing/Temporary/LastTestsFailed.log" ]; then
    cut -d: -f2- "$build/Testing/Temporary/LastTestsFailed.log" > "$build/tests-failed.txt"
    failures+=("the fuzz replays or benchmark runs $(qm_plain_first_five "$build/tests-failed.txt")")
  else
    failures+=("the fuzz replays and benchmark runs (ctest)")
  fi
fi

# --record: a passing check of a committed tree is recorded, so that CI checks
# only what comes after it.
if [ "$record" = 1 ] && [ "$failed" = 0 ]; then
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "Not recorded: the work tree has uncommitted changes, which the check saw but no commit holds" >&2
  else
    checked=$(git rev-parse HEAD)
    printf '%s %s\n' "$checked" "$(git log -1 --format=%cs)" >> .ci/plain-checked
    git add .ci/plain-checked
    git commit -q -m "Plain check passed at ${checked:0:12}" -- .ci/plain-checked
    echo "Recorded ${checked:0:12} in .ci/plain-checked (committed)"
  fi
fi
exit "$failed"
