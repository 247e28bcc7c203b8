#!/usr/bin/env bash
# A level added after the story's last one, as tools/content/README.md tells a
# designer to add it, on a copy of the content sources and of the plays: its
# map, its folder (waves written as groups), its step in the story line, its
# texts in both languages, its song and the song's mix entry, its play. The
# copy is built with the lint, then the campaign program plays the story's
# end on it (CCampaignTest.DISABLED_TheStoryGoesOnToAnAddedLevel).
#
#     check_added_level.sh <content_build> <campaign_tests> <sources> <plays> <added level>
#
# <added level> holds content/ (files new to the sources), plays/ (new play
# files), Texts.English.txt and Texts.French.txt (text blocks), Music.txt (a
# song) and Mix.txt (a mix entry).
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
cp -r "$added/content/." "$content/"
cp -r "$added/plays/." "$work/plays/"

# Its step after the story's last one.
story=$content/Data/Levels/StoryLine.tvkprogression
last=$(grep -E '^[[:space:]]*Step ' "$story" | tail -n 1)
sed -i "s|^${last}\$|&\n${last%%Step*}Step Data/Levels/L06/L06.tvklevelinfo|" "$story"
grep -q 'Step Data/Levels/L06/L06.tvklevelinfo' "$story" || { echo "the story line takes no step" >&2; exit 1; }

# Its texts, at the start of each language's block.
texts=$content/Data/Texts/Game.tvklocalizedtexts
awk -v english="$added/Texts.English.txt" -v french="$added/Texts.French.txt" '
  { print }
  /^\tLanguage English$/ { file = english }
  /^\tLanguage French$/ { file = french }
  /^\t\{$/ && file != "" { while ((getline line < file) > 0) print line; close(file); file = "" }
' "$texts" > "$work/texts" && mv "$work/texts" "$texts"

# Its song, and the song's mix entry before the mix's last brace.
cat "$added/Music.txt" >> "$content/Kinds/Sounds/Music.txt"
mix=$content/Data/Sounds/Game.tvksoundmixdata
head -n -1 "$mix" > "$work/mix" && cat "$added/Mix.txt" >> "$work/mix" && tail -n 1 "$mix" >> "$work/mix"
mv "$work/mix" "$mix"

"$tool" "$content" "$work/out" > "$work/build.log" 2>&1 || { tail -n 30 "$work/build.log" >&2; exit 1; }
QM_CAMPAIGN_CONTENT=$work/out QM_CAMPAIGN_PLAYS=$work/plays "$tests" --gtest_also_run_disabled_tests \
  --gtest_filter=CCampaignTest.DISABLED_TheStoryGoesOnToAnAddedLevel
