#!/usr/bin/env bash
# A level added after the story's last one, as tools/content/README.md tells a
# designer to add it, on a copy of the content sources and of the plays: its
# map, its folder (waves written as groups), its step in the story line, its
# texts in both languages, its song and the song's mix entry, its plays (each
# player's the guide names). The copy is built with the lint and its plays
# checked against the maps, as the build of the content target does, then
# the campaign program plays the story's end on it
# (CCampaignTest.DISABLED_TheStoryGoesOnToAnAddedLevel).
#
#     check_added_level.sh <content_build> <campaign_tests> <sources> <plays> <added level>
#
# <added level> holds content/ (files new to the sources), plays/ (new play
# files), Texts.English.txt and Texts.French.txt (text blocks), Music.txt (a
# song) and Mix.txt (a mix entry), all written for a level L06 with the song
# Level6. The sources may hold levels of their own after L05: the level takes
# the first number after them that no level, map, play, text, song or project
# uses yet, and its files are renamed to it.
set -euo pipefail
tool=$1
tests=$2
sources=$3
plays=$4
added=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

content=$work/content
cp -r "$sources" "$content"
cp -r "$plays" "$work/plays"

# The first free level number from 6 on.
taken() {
  local name=$1 song=$2
  [[ -e $content/Data/Levels/$name || -e $content/Maps/$name.txt ]] && return 0
  find "$work/plays" -name "$name.play" | grep -q . && return 0
  grep -qE "(LEVEL|HINT)_${name}_" "$content/Data/Texts/Game.tvklocalizedtexts" && return 0
  grep -qE "^[[:space:]]*${song}[[:space:]]*\$" "$content/Kinds/Sounds/Music.txt" && return 0
  grep -qF "${song}.ogg" "$content/Data/Sounds/Game.tvksoundmixdata" && return 0
  grep -rqE "^[[:space:]]*Name Level$(printf %02d "$number")[[:space:]]*\$" "$content/Data/Levels" && return 0
  return 1
}
number=6
while taken "$(printf L%02d "$number")" "Level$number"; do number=$((number + 1)); done
name=$(printf L%02d "$number")
# The added level's files and texts, renamed from L06 to the free number.
renamed() { sed -e "s/L06/$name/g" -e "s/Level06/Level$(printf %02d "$number")/g" -e "s/Level6/Level$number/g"; }
copy_renamed() {
  local from=$1 to=$2 file target
  (cd "$from" && find . -type f) | while read -r file; do
    target=$to/$(printf '%s' "$file" | renamed)
    mkdir -p "$(dirname "$target")"
    renamed < "$from/$file" > "$target"
  done
}
copy_renamed "$added/content" "$content"
copy_renamed "$added/plays" "$work/plays"
for file in Texts.English.txt Texts.French.txt Music.txt Mix.txt; do renamed < "$added/$file" > "$work/$file"; done
added_texts=$work

# Its step after the story's last one.
story=$content/Data/Levels/StoryLine.tvkprogression
last=$(grep -E '^[[:space:]]*Step ' "$story" | tail -n 1)
sed -i "s|^${last}\$|&\n${last%%Step*}Step Data/Levels/$name/$name.tvklevelinfo|" "$story"
grep -q "Step Data/Levels/$name/$name.tvklevelinfo" "$story" || { echo "the story line takes no step" >&2; exit 1; }

# Its texts, at the start of each language's block.
texts=$content/Data/Texts/Game.tvklocalizedtexts
awk -v english="$added_texts/Texts.English.txt" -v french="$added_texts/Texts.French.txt" '
  { print }
  /^\tLanguage English$/ { file = english }
  /^\tLanguage French$/ { file = french }
  /^\t\{$/ && file != "" { while ((getline line < file) > 0) print line; close(file); file = "" }
' "$texts" > "$work/texts" && mv "$work/texts" "$texts"

# Its song, and the song's mix entry before the mix's last brace.
cat "$added_texts/Music.txt" >> "$content/Kinds/Sounds/Music.txt"
mix=$content/Data/Sounds/Game.tvksoundmixdata
head -n -1 "$mix" > "$work/mix" && cat "$added_texts/Mix.txt" >> "$work/mix" && tail -n 1 "$mix" >> "$work/mix"
mv "$work/mix" "$mix"

# A failed build shows the tool's own messages (its file and line), else the
# log's end.
if ! "$tool" --plays "$work/plays" "$content" "$work/out" > "$work/build.log" 2>&1; then
  echo "the content with the added level $name does not build:" >&2
  grep -E '^content_build: ' "$work/build.log" >&2 || tail -n 30 "$work/build.log" >&2
  exit 1
fi
echo "the added level is $name"
QM_CAMPAIGN_CONTENT=$work/out QM_CAMPAIGN_PLAYS=$work/plays "$tests" --gtest_also_run_disabled_tests \
  --gtest_filter=CCampaignTest.DISABLED_TheStoryGoesOnToAnAddedLevel
