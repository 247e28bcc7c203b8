#!/usr/bin/env bash
# The plain check commit by commit (scripts/plain_check_commits.sh) in a small
# repository of its own, compiled with the given compiler:
#   - a push whose first commit drops an include a header needs and whose
#     second puts it back leaves nothing changed at the tip, yet the header
#     and its source fail at the first commit, each named in the list of
#     what failed (the second compiles as the tip does and is left out);
#   - a move of files that stay as they are costs nothing; once a later
#     commit changes a moved file, the move's commit compiles it again, and
#     passes;
#   - a commit that deletes a header a source still includes fails there;
#   - the cap holds from the first commit on: a commit's own files first,
#     then their includers, as many as it leaves room for; what is left out
#     is named, by commit.
#
#     plain_check_commits_test.sh <top of the source tree> <C++ compiler>
set -euo pipefail
source "$1/scripts/plain_check_commits.sh"
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir repo
cd repo
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git init -q -b main
git config user.name Test
git config user.email test@example.invalid
failed=0
fail() { echo "$*" >&2; failed=1; }
expect() { # what, got, wanted
  [ "$2" = "$3" ] || fail "$1: got
$2
not
$3"
}
commit() { git add -A && git commit -q -m "$1" && git rev-parse HEAD; }
# The plan from a base, "<commit number> <file>" a line.
plan() {
  qm_plain_commit_plan "$1" > "$work/plan" 2> "$work/plan.err"
  while IFS=$'\t' read -r sha file; do
    printf '%s %s\n' "${number[$sha]}" "$file"
  done < "$work/plan"
}
# The tip's commands, as the build exports them: each source of the work
# tree with the top as its include folder.
commands() {
  git ls-files '*.cpp' | while read -r file; do
    printf '%s\t%s -std=c++20 -I%s\t0\n' "$file" "$compiler" "$(pwd)"
  done > "$work/commands.tsv"
}
# Compiles the plan's files, their trees named from the top as the plain
# check names them and compiled from a folder outside the tree as the
# build's is; the runner's status.
run() {
  rm -rf "$work/trees" "$work/lines"
  mkdir -p "$work/build/plain"
  commands
  qm_plain_commit_lines "$work/plan" "$work/commands.tsv" ../trees > "$work/lines"
  qm_plain_compile_alone "$work/lines" 2 "$work/build/plain" "$work/failed" > "$work/out" 2>&1
}
declare -A number

mkdir lib
printf '#pragma once\n#include <string>\ninline std::string Name() { return "herd"; }\n' > lib/Response.h
printf '#include "lib/Response.h"\nstd::string Text() { return Name(); }\n' > lib/Response.cpp
printf '#pragma once\nint Gone();\n' > lib/Gone.h
printf '#include "lib/Gone.h"\nint User() { return 1; }\n' > lib/User.cpp
printf 'int Other() { return 1; }\n' > lib/Other.cpp
c0=$(commit "Recorded"); number[$c0]=0
sed -i '/<string>/d' lib/Response.h
c1=$(commit "The header drops an include it needs"); number[$c1]=1
sed -i 's/#pragma once/#pragma once\n#include <string>/' lib/Response.h
c2=$(commit "The include is back"); number[$c2]=2

expect "files changed at the tip" "$(git diff --name-only "$c0")" ""
expect "the plan of the two commits" "$(plan "$c0")" "1 lib/Response.h
1 lib/Response.cpp"
if run; then
  fail "the commit that broke the header passed: $(cat "$work/out")"
fi
grep -q "^lib/Response.h at ${c1:0:12} does not compile on its own" "$work/out" ||
  fail "the header at the first commit is not named: $(cat "$work/out")"
grep -q "^lib/Response.cpp at ${c1:0:12} does not compile on its own" "$work/out" ||
  fail "its source at the first commit is not named: $(cat "$work/out")"
expect "the list of what failed" "$(sort "$work/failed")" "lib/Response.cpp at ${c1:0:12}
lib/Response.h at ${c1:0:12}"

mkdir lib/net
git mv lib/Response.h lib/net/Response.h
git mv lib/Response.cpp lib/net/Response.cpp
sed -i 's#lib/Response.h#lib/net/Response.h#' lib/net/Response.cpp
c3=$(commit "A move"); number[$c3]=3
expect "a move unchanged since" "$(plan "$c2")" ""
printf '// The herd'"'"'s name.\n' >> lib/net/Response.h
c4=$(commit "A moved header changes"); number[$c4]=4
expect "a move changed since" "$(plan "$c2")" "3 lib/net/Response.cpp
3 lib/net/Response.h"
run || fail "a move that compiles failed: $(cat "$work/out")"
expect "the list of what failed, when nothing did" "$(cat "$work/failed")" ""
# The first push again: its source, moved since, borrows the flags of a
# source beside it.
plan "$c0" > /dev/null
if run; then
  fail "the first commit passed once its files moved: $(cat "$work/out")"
fi
grep -q "^lib/Response.cpp at ${c1:0:12} does not compile on its own" "$work/out" ||
  fail "the moved source at the first commit is not named: $(cat "$work/out")"

git rm -q lib/Gone.h
c5=$(commit "A header goes, still included"); number[$c5]=5
sed -i '/Gone.h/d' lib/User.cpp
c6=$(commit "Its include goes"); number[$c6]=6
expect "a deleted header" "$(plan "$c4")" "5 lib/User.cpp"
if run; then
  fail "a source that includes a deleted header passed: $(cat "$work/out")"
fi
grep -q "^lib/User.cpp at ${c5:0:12} does not compile on its own" "$work/out" ||
  fail "the includer of the deleted header is not named: $(cat "$work/out")"

# From the first push on, whole, the plan is: 1 Response.h and .cpp, 2 the
# same, 3 the moved pair, 5 User.cpp. "<cap> | <plan> | <what is left>".
left="left to the check at the tip:"
while IFS='|' read -r cap wanted said; do
  QM_PLAIN_CHECK_COMMIT_FILES=$cap plan "$c0" > "$work/capped"
  expect "the plan within a cap of $cap" "$(cat "$work/capped")" "$(printf '%b' "$wanted")"
  expect "what a cap of $cap leaves out" "$(cat "$work/plan.err")" "$said"
done <<EOF
1|1 lib/Response.h|Commit by commit: the cap of 1 files (QM_PLAIN_CHECK_COMMIT_FILES) is reached; $left 1 of the 2 files of ${c1:0:12}, the 2 files of ${c2:0:12}, the 2 files of ${c3:0:12}, the file of ${c5:0:12}
2|1 lib/Response.h\n1 lib/Response.cpp|Commit by commit: the cap of 2 files (QM_PLAIN_CHECK_COMMIT_FILES) is reached; $left the 2 files of ${c2:0:12}, the 2 files of ${c3:0:12}, the file of ${c5:0:12}
6|1 lib/Response.h\n1 lib/Response.cpp\n2 lib/Response.h\n2 lib/Response.cpp\n3 lib/net/Response.cpp\n3 lib/net/Response.h|Commit by commit: the cap of 6 files (QM_PLAIN_CHECK_COMMIT_FILES) is reached; $left the file of ${c5:0:12}
7|1 lib/Response.h\n1 lib/Response.cpp\n2 lib/Response.h\n2 lib/Response.cpp\n3 lib/net/Response.cpp\n3 lib/net/Response.h\n5 lib/User.cpp|
0||
EOF

exit "$failed"
