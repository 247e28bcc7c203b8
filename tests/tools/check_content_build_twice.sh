#!/usr/bin/env bash
# Builds the content set again into a temporary folder and compares every byte
# of its Data folder with the one the build made (the target "content"), so
# that the tests build the content set once more, not twice more:
# - first from a copy of the sources with one file of each kind a designer
#   edits changed (a colour of a kind's picture, a motion, a sound, a text),
#   decoding each picture once;
# - then from the sources as they are, into the same folder: only the parts
#   the four changes reach run again (content_build says how many);
# - then, into the same folder, after each of a few mistakes that fail the
#   build in different parts (the sources' check, a text tree, a picture, the
#   music, a motion, a map): the build fails naming the file, and once the
#   file is put back the next build succeeds, with nothing else done.
# The result must be the bytes of a set built in one go.
#
#     check_content_build_twice.sh <content_build> <source folder> <build folder>
set -euo pipefail
tool=$1
sources=$2
built=$3/Data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$built/MasterFile.pvkmasterfile" ]; then
  echo "no content set built in $built" >&2
  exit 1
fi
cp -r "$sources" "$work/sources"
cp -r "$sources" "$work/original"

# A file and the sed script that changes it.
changes=(
  "Art/Creeps.svg" '0,/stop-color="#\([0-9a-fA-F]\{5\}\)[0-9a-eA-E]"/s//stop-color="#\1f"/'
  "Kinds/Motions/Creeps.txt" '0,/\(\.s[xy] = .*\)$/s//\1 * 0.9/'
  "Kinds/Sounds/Creeps.txt" '0,/\bsine\b/s//triangle/'
  "Data/Texts/Game.tvklocalizedtexts" '0,/^\(\s*Value .*\)$/s//\1 !/'
)
for ((i = 0; i < ${#changes[@]}; i += 2)); do
  file=$work/sources/${changes[i]}
  sed -i "${changes[i + 1]}" "$file"
  if cmp -s "$file" "$work/original/${changes[i]}"; then
    echo "the change of ${changes[i]} no longer applies: update this script" >&2
    exit 1
  fi
done
"$tool" --no-lint --verbose "$work/sources" "$work/a" >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
# A picture that several parts load (a family's atlas, under each rig) is
# decoded once a build.
once=$(grep -cE '^content_build: decoded Data/.*\.png 1 time$' "$work/log" || true)
if [ "$once" -eq 0 ] || grep -q '^content_build: decoded .* times$' "$work/log"; then
  echo "each picture should be decoded once in a build:" >&2
  grep '^content_build: decoded' "$work/log" >&2 || true
  exit 1
fi

rm -rf "$work/sources"
mv "$work/original" "$work/sources"
"$tool" --no-lint "$work/sources" "$work/a" >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
summary=$(grep -E '^content_build: [0-9]+ of [0-9]+ parts rebuilt$' "$work/log" || true)
read -r rebuilt total <<<"$(echo "$summary" | awk '{ print $2, $4 }')"
echo "$summary"
if [ -z "$summary" ] || [ "$rebuilt" -lt 4 ] || [ $((rebuilt * 4)) -gt "$total" ]; then
  echo "four changed files should rebuild a few parts, not none or most" >&2
  exit 1
fi

# A file and the sed script that plants a mistake in it: each fails the build
# in another part, some of them after the part wrote part of its files.
mistakes=(
  "Kinds/Field.txt" '0,/DestructingObject Drill/s//DestructingObject Drll/'
  "Data/Params.tvkgameparams" '0,/{/s//{ {/'
  "Art/Creeps.svg" '0,/id="Grunt\.DUMMY_DAMAGE_0"/s//id="Grunt.DUMMY_DAMAGE_O"/'
  "Kinds/Sounds/Music.txt" '0,/lead pluck/s//lead plock/'
  "Kinds/Motions/Towers.txt" '0,/sound 0 Towers\/IceForm/s//sound 0 Towers\/IceFrom/'
  "Maps/L01.txt" '/^Scenery/s/Deco\.Bush/Deco.Bosh/'
)
for ((i = 0; i < ${#mistakes[@]}; i += 2)); do
  file=$work/sources/${mistakes[i]}
  cp "$file" "$work/saved"
  sed -i "${mistakes[i + 1]}" "$file"
  if cmp -s "$file" "$work/saved"; then
    echo "the mistake in ${mistakes[i]} no longer applies: update this script" >&2
    exit 1
  fi
  if "$tool" --no-lint "$work/sources" "$work/a" >"$work/log" 2>&1; then
    echo "a mistake in ${mistakes[i]} built" >&2
    exit 1
  fi
  if ! grep -qF "${mistakes[i]}" "$work/log"; then
    echo "a mistake in ${mistakes[i]} failed without naming the file:" >&2
    tail -5 "$work/log" >&2
    exit 1
  fi
  cp "$work/saved" "$file"
  if ! "$tool" --no-lint "$work/sources" "$work/a" >"$work/log" 2>&1; then
    echo "the build still fails once the mistake in ${mistakes[i]} is put back:" >&2
    tail -20 "$work/log" >&2
    exit 1
  fi
done
if ! diff -r "$built" "$work/a/Data"; then
  echo "a set rebuilt after four changes and $((${#mistakes[@]} / 2)) failed builds differs from one built in one go" >&2
  exit 1
fi
echo "rebuilt after four changes and $((${#mistakes[@]} / 2)) failed builds, $(find "$work/a/Data" -type f | wc -l) files: the same bytes"
