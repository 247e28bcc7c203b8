#!/usr/bin/env bash
# The plain check's base (scripts/plain_check_base.sh) in a small repository
# of its own: a check was recorded, a header changed in the next commit and
# the README in the one after, main moving by each commit. A record checks
# from the recorded commit, so the header is among the files it compiles,
# though main stood on the header's commit before its last move.
#
#     plain_check_base_test.sh <top of the source tree>
set -euo pipefail
source "$1/scripts/plain_check_base.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git init -q -b main
git config user.name Test
git config user.email test@example.invalid
git config core.logAllRefUpdates true
failed=0
expect() { # what, got, wanted
  if [ "$2" != "$3" ]; then
    echo "$1: $2, not $3" >&2
    failed=1
  fi
}

mkdir .ci
echo 'int Checked();' > Header.h
echo '# a line a passing check' > .ci/plain-checked
echo Readme > README.md
git add -A
git commit -q -m First
checked=$(git rev-parse HEAD)

# Nothing recorded yet: every file.
qm_plain_check_base 1 ""
expect "with nothing recorded, the base" "$base $recorded" "--all 0"

echo "$checked 2026-12-16" >> .ci/plain-checked
git commit -q -am "Recorded"
echo 'int Broken(Unknown);' > Header.h
git commit -q -am "A broken header"
echo 'Readme, again' > README.md
git commit -q -am "The README"
expect "main's entry before its last move" "$(git rev-parse 'main@{1}')" "$(git rev-parse HEAD~1)"

qm_plain_check_base 1 ""
expect "a record's base" "$base $recorded" "$checked 1"
expect "a record's headers to check" "$(git diff --name-only "$base" -- '*.h')" Header.h

qm_plain_check_base 1 --all
expect "a record of every file" "$base $recorded" "--all 0"

if qm_plain_check_base 1 HEAD~1 2> "$work/message"; then
  echo "a record from a commit of its own choosing was taken" >&2
  failed=1
fi
grep -q "checks from the last recorded commit" "$work/message" || { echo "no word on the refused base" >&2; failed=1; }

# A recorded commit that is not in HEAD's history is not a base.
git checkout -q --orphan unrelated
git rm -rq --cached . && rm -f Header.h README.md
echo "$checked 2026-12-16" > .ci/plain-checked
git add .ci/plain-checked
git commit -q -m "Unrelated"
qm_plain_check_base 1 ""
expect "a record whose commit is not in HEAD's history" "$base $recorded" "--all 0"

exit "$failed"
