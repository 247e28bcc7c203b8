#!/usr/bin/env bash
# The call check on a few objects compiled into a scratch build folder laid out
# as CMake lays it out, with the real Code map: a call down passes; a call up
# that no include shows (a declaration written by hand) fails, naming both
# files and the function; a source in a folder the code map lacks fails,
# named; a unity batch that mixes folders is refused.
#
#     check_calls_selftest.sh <top of the checkout> [C++ compiler]
set -euo pipefail
source_root=$(cd "$1" && pwd)
compiler=${2:-c++}
check="$source_root/tests/layers/check_calls.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
build="$work/build"
mkdir -p "$tree/engine/resources" "$tree/engine/app" "$build/engine/CMakeFiles/engine.dir/resources" \
  "$build/engine/CMakeFiles/engine.dir/app"
cp "$source_root/README.md" "$tree/"

fail() { echo "$*" >&2; exit 1; }
# compile <source relative to the tree> <text>
compile() {
  printf '%s\n' "$2" > "$tree/$1"
  local folder=${1#engine/}
  "$compiler" -c "$tree/$1" -o "$build/engine/CMakeFiles/engine.dir/$folder.o"
}

compile engine/resources/Rows.cpp 'namespace Engine { int CountRows() { return 3; } }'
compile engine/app/Start.cpp 'namespace Engine { int CountRows(); int Start() { return CountRows(); } }'
bash "$check" "$tree" "$build" > "$work/out" 2>&1 || fail "a call down failed: $(cat "$work/out")"

compile engine/app/Up.cpp 'namespace Engine { int Up() { return 1; } }'
compile engine/resources/Planted.cpp 'namespace Engine { int Up(); int Planted() { return Up(); } }'
if bash "$check" "$tree" "$build" > "$work/out" 2>&1; then
  fail "the planted call up passed"
fi
grep -q 'engine/resources/Planted.cpp uses Engine::Up(), defined in engine/app/Up.cpp' "$work/out" ||
  fail "the report does not name both files and the function: $(cat "$work/out")"
rm "$build/engine/CMakeFiles/engine.dir/resources/Planted.cpp.o"

# An object of a source in a folder no row of the code map holds.
mkdir -p "$tree/engine/net" "$build/engine/CMakeFiles/engine.dir/net"
compile engine/net/Net.cpp 'namespace Engine { int Start(); int Connect() { return Start(); } }'
if bash "$check" "$tree" "$build" > "$work/out" 2>&1; then
  fail "a source under no folder of the code map passed"
fi
grep -q '^engine/net/Net.cpp: the code map lacks its folder (engine/net/)' "$work/out" ||
  fail "the report does not name the source and its folder: $(cat "$work/out")"
rm -r "$tree/engine/net" "$build/engine/CMakeFiles/engine.dir/net"

mkdir -p "$build/engine/CMakeFiles/engine.dir/Unity"
printf '#include "%s"\n#include "%s"\n' "$tree/engine/resources/Rows.cpp" "$tree/engine/app/Up.cpp" \
  > "$build/engine/CMakeFiles/engine.dir/Unity/unity_batch0_cxx.cxx"
"$compiler" -c -x c++ "$build/engine/CMakeFiles/engine.dir/Unity/unity_batch0_cxx.cxx" \
  -o "$build/engine/CMakeFiles/engine.dir/Unity/unity_batch0_cxx.cxx.o"
status=0
bash "$check" "$tree" "$build" > "$work/out" 2>&1 || status=$?
[ "$status" = 77 ] || fail "a batch that mixes folders was not refused ($status): $(cat "$work/out")"
echo "a call down passes; a planted call up is named by both files; a source under no folder is named;" \
  "a mixed unity batch is refused"
