#!/usr/bin/env bash
# The include check on a copy of the tree: the copy passes as it is; each
# planted fault fails, named by file and line, and is gone again before the
# next one is planted:
#   - a relative include that climbs to a higher folder;
#   - an angle-bracket include of a higher folder;
#   - a wrong-way include between two folders of towerdefense/ (the field
#     including a kind);
#   - a header of a higher folder next to the one header an exception allows;
#   - an exception that names a folder rather than a header;
#   - an exception that no include needs;
#   - a header in a folder no row of the code map holds (engine/net/ under
#     engine/, included from a file of a lower folder), a new folder of the
#     game that includes its flow (towerdefense/ai/ including level/) and one
#     of the content tool, and a source in a new top folder.
#
#     check_includes_selftest.sh <top of the checkout>
set -euo pipefail
source_root=$(cd "$1" && pwd)
check="$source_root/tests/layers/check_includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The copy: the README's table and every folder the check reads.
tree="$work/tree"
mkdir "$tree"
cp "$source_root/README.md" "$tree/"
for folder in foundation engine ui scripting game towerdefense app tools samples bench; do
  cp -r "$source_root/$folder" "$tree/"
done
mkdir -p "$tree/tests/layers"
cp "$source_root/tests/layers/include_exceptions.txt" "$tree/tests/layers/"
exceptions="$tree/tests/layers/include_exceptions.txt"
cp "$exceptions" "$work/exceptions.orig"

fail() { echo "$*" >&2; exit 1; }
run() { bash "$check" "$tree" > "$work/out" 2>&1; }
passes() { run || fail "$1: $(cat "$work/out")"; }
# fails <what> <pattern the report must hold>
fails() {
  if run; then fail "$1 passed"; fi
  grep -q -- "$2" "$work/out" || fail "$1: the report does not say '$2': $(cat "$work/out")"
}
# plant <file> <line>: appends the line; unplant puts the file back.
plant() { cp "$tree/$1" "$work/saved"; planted=$1; printf '%s\n' "$2" >> "$tree/$1"; }
unplant() { cp "$work/saved" "$tree/$planted"; cp "$work/exceptions.orig" "$exceptions"; }
line_count() { wc -l < "$tree/$1" | tr -d ' '; }

passes "the copy of the tree"

lines=$(line_count engine/render/Font.cpp)
plant engine/render/Font.cpp '#include "../app/Application.h"'
fails "a relative upward include" "^engine/render/Font.cpp:$((lines + 1)): includes ../app/Application.h (engine/app/Application.h)"
unplant

lines=$(line_count engine/render/Font.cpp)
plant engine/render/Font.cpp '#include <engine/app/Application.h>'
fails "an angle-bracket upward include" "^engine/render/Font.cpp:$((lines + 1)): includes engine/app/Application.h"
unplant

# The order inside towerdefense/: the field may not see the kinds on it.
lines=$(line_count towerdefense/field/Map.cpp)
plant towerdefense/field/Map.cpp '#include "towerdefense/kinds/creeps/Creep.h"'
fails "a wrong-way include inside towerdefense/" \
  "^towerdefense/field/Map.cpp:$((lines + 1)): includes towerdefense/kinds/creeps/Creep.h (towerdefense/kinds/creeps/Creep.h), but towerdefense/field/ may not use towerdefense/kinds/"
unplant

# An exception for one header covers that header only.
lines=$(line_count engine/resources/ResourceManager.cpp)
plant engine/resources/ResourceManager.cpp '#include "engine/app/Application.h"'
printf '#include "engine/app/InitActions.h"\n' >> "$tree/engine/resources/ResourceManager.cpp"
printf '[a reason]\nengine/resources/ResourceManager.cpp -> engine/app/Application.h\n' >> "$exceptions"
fails "a header beside the one an exception allows" \
  "^engine/resources/ResourceManager.cpp:$((lines + 2)): includes engine/app/InitActions.h"
if grep -q "ResourceManager.cpp:$((lines + 1)):" "$work/out"; then
  fail "the header the exception allows is refused: $(cat "$work/out")"
fi
unplant

plant engine/resources/ResourceManager.cpp '#include "engine/app/Application.h"'
printf '[a reason]\nengine/resources/ResourceManager.cpp -> engine/app/\n' >> "$exceptions"
fails "an exception naming a folder" "names the header it allows, not a folder"
unplant

printf '[a reason]\nengine/resources/ResourceManager.cpp -> engine/app/Application.h\n' >> "$exceptions"
fails "a stale exception" "drop the exception"
unplant

# A folder no row of the code map holds: inside a layer's folder, and at the top.
mkdir "$tree/engine/net"
printf '#pragma once\n#include "engine/app/Application.h"\n' > "$tree/engine/net/Net.h"
plant engine/render/Font.cpp '#include "engine/net/Net.h"'
fails "a header in a folder the code map lacks" "^engine/net/Net.h: the code map lacks its folder (engine/net/)"
unplant
rm -r "$tree/engine/net"
# The rows of towerdefense/'s and tools/' folders hold no new folder beside them.
mkdir "$tree/towerdefense/ai"
printf '#pragma once\n#include "towerdefense/level/TD.h"\n' > "$tree/towerdefense/ai/Brain.h"
fails "a new folder of the game" "^towerdefense/ai/Brain.h: the code map lacks its folder (towerdefense/ai/)"
rm -r "$tree/towerdefense/ai"
mkdir "$tree/tools/net"
printf 'int Upload() { return 0; }\n' > "$tree/tools/net/Upload.cpp"
fails "a new folder of the content tool" "^tools/net/Upload.cpp: the code map lacks its folder (tools/net/)"
rm -r "$tree/tools/net"
mkdir "$tree/net"
printf 'int Connect() { return 0; }\n' > "$tree/net/Net.cpp"
fails "a new top folder" "^net/Net.cpp: the code map lacks its folder (net/)"
rm -r "$tree/net"

passes "the copy put back"
echo "relative, angle-bracket, unlisted upward and wrong-way towerdefense/ includes named by file and line; folder and stale exceptions refused;" \
  "files under no folder of the code map named"
