# The commit scripts/plain_check.sh checks from (sourced by it, and by its
# test, tests/scripts/plain_check_base_test.sh), run at the top of the work
# tree:
#
#     qm_plain_check_base <record: 0 or 1> [base commit | --all]
#
# sets base (a commit, or --all for every file) and recorded (1 when the base
# is a commit of .ci/plain-checked). The base is the argument; else, without
# --record, where main stood before its last move (main@{1}, a quick look at
# what the last merge brought); else (--record, and a fresh clone as in CI,
# where main has no such entry) the commit of .ci/plain-checked that HEAD
# contains and that leaves the fewest files to check, so that a recorded
# check covers every commit since the last one; else every file. With
# --record only --all may be given: a check from any other commit could leave
# commits since the last record unchecked. Returns 1 (with a message) when
# the arguments do not go together.
qm_plain_check_base() {
  local record=$1
  base=${2:-}
  recorded=0
  if [ -n "$base" ]; then
    if [ "$record" = 1 ] && [ "$base" != --all ]; then
      echo "plain_check.sh: --record checks from the last recorded commit, or every file with --all; not from $base" >&2
      return 1
    fi
    return 0
  fi
  if [ "$record" = 0 ] && base=$(git rev-parse -q --verify 'main@{1}' 2> /dev/null); then
    return 0
  fi
  base=--all
  local least='' commit count
  while read -r commit _; do
    git merge-base --is-ancestor "$commit" HEAD 2> /dev/null || continue
    count=$(git diff --name-only "$commit" -- '*.h' '*.cpp' | wc -l)
    if [ -z "$least" ] || [ "$count" -lt "$least" ]; then
      least=$count
      base=$commit
    fi
  done < <(grep -v '^#' .ci/plain-checked 2> /dev/null || true)
  [ "$base" != --all ] && recorded=1
  return 0
}
