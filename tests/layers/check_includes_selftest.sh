#!/usr/bin/env bash
# The include check on a scratch tree with the real Code map: it passes on a
# downward include, fails naming file and line on a planted upward include,
# and fails on an exception that no include needs.
#
#     check_includes_selftest.sh <top of the checkout>
set -euo pipefail
source_root=$(cd "$1" && pwd)
check="$source_root/tests/layers/check_includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$source_root/README.md" "$work/README.md"
mkdir -p "$work/engine/resources" "$work/engine/app"
printf '#include "engine/resources/Resource.h"\n' > "$work/engine/app/Down.cpp"
: > "$work/exceptions.txt"

fail() { echo "$*" >&2; exit 1; }

bash "$check" "$work" "$work/exceptions.txt" > "$work/out" 2>&1 || fail "a downward include failed: $(cat "$work/out")"

printf '#include "engine/resources/Resource.h"\n\n#include "engine/app/Application.h"\n' \
  > "$work/engine/resources/Planted.cpp"
if bash "$check" "$work" "$work/exceptions.txt" > "$work/out" 2>&1; then
  fail "the planted upward include passed"
fi
grep -q '^engine/resources/Planted.cpp:3: includes engine/app/Application.h' "$work/out" ||
  fail "the report does not name the file and line: $(cat "$work/out")"

printf '[a reason]\nengine/resources/Planted.cpp -> engine/app/\n' > "$work/exceptions.txt"
bash "$check" "$work" "$work/exceptions.txt" > "$work/out" 2>&1 || fail "a listed exception failed: $(cat "$work/out")"

rm "$work/engine/resources/Planted.cpp"
if bash "$check" "$work" "$work/exceptions.txt" > "$work/out" 2>&1; then
  fail "a stale exception passed"
fi
grep -q 'drop the exception' "$work/out" || fail "the stale exception is not named: $(cat "$work/out")"
echo "downward passes; planted upward include named by file and line; stale exception refused"
