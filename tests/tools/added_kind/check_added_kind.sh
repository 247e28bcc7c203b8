#!/usr/bin/env bash
# A kind added as tools/content/README.md tells ("A new kind"), on a copy of
# the content sources: the tower "Longshot", a copy of the mortar that fires
# a shell of its own, "LongshotShell". Its rows of the sources are written
# here (its kind's row and its shell's, its pictures with gradients of their
# own, its name in the mortar's motions, its texts in both languages, a
# level that offers it); its
# row of the game's factory table is the one C++ change, and the tool given
# is built with it (AddedKindRow.cpp, the guide's row word for word). The
# copy must build with the lint, the tower's template and its shell's files
# made.
#
#     check_added_kind.sh <content_build with the row> <sources>
set -euo pipefail
tool=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
content=$work/content
cp -r "$sources" "$content"

# The row the tool is built with is the guide's, as a designer copies it:
# step 1's code block, blanks aside.
here=$(cd "$(dirname "$0")" && pwd)
guide_row=$(awk '/^1\. \*\*Its row of the table\*\*/ { step = 1; next }
                 step && /^        / { print; next }
                 step && /^[0-9]\. / { exit }' "$sources/README.md" | tr -d ' \n')
test_row=$(awk '/push_back\(/ { inside = 1 } inside { print } inside && /\);/ { exit }' "$here/AddedKindRow.cpp" |
           tr -d ' \n' | sed -e 's/^rows\.push_back(//' -e 's/);$/,/')
if [[ -z $guide_row || $guide_row != "$test_row" ]]; then
  echo "the guide's row (tools/content/README.md, \"A new kind\", step 1) is not the one this test builds with:" >&2
  echo "  guide: $guide_row" >&2
  echo "  test:  $test_row" >&2
  exit 1
fi

# Prints each block (from a line matching first to the next matching last)
# and after it a copy with "from" replaced by "to" (several, "|"-separated).
copy_blocks() {
  awk -v first="$1" -v last="$2" -v from="$3" -v to="$4" '
    BEGIN { n = split(from, froms, "|"); split(to, tos, "|") }
    !inside && $0 ~ first { inside = 1; block = "" }
    inside {
      print; block = block $0 "\n"
      if ($0 ~ last) {
        inside = 0
        for (i = 1; i <= n; i++) gsub(froms[i], tos[i], block)
        printf "%s", block
      }
      next
    }
    { print }
  ' "$5" > "$work/edit" && mv "$work/edit" "$5"
}

towers=$content/Kinds/Towers.txt
copy_blocks '^\tMortar$' '^\t}$' '^\tMortar\n|FiredObject MortarShell' '\tLongshot\n|FiredObject LongshotShell' "$towers"
copy_blocks '^\tMortarShell$' '^\t}$' '^\tMortarShell\n' '\tLongshotShell\n' "$towers"

art=$content/Art/Towers.svg
copy_blocks '<(linear|radial)Gradient id="(gOlive|gOliveDark|gShell)"' 'Gradient>' \
  'id="gOlive"|id="gOliveDark"|id="gShell"' 'id="gOliveLongshot"|id="gOliveDarkLongshot"|id="gShellLongshot"' "$art"
copy_blocks '<g id="Mortar"' '^  </g>$' 'id="Mortar|url\\(#gOlive\\)|url\\(#gOliveDark\\)' \
  'id="Longshot|url(#gOliveLongshot)|url(#gOliveDarkLongshot)' "$art"
copy_blocks '<g id="MortarShell"' '</g>' 'id="MortarShell"|url\\(#gShell\\)' 'id="LongshotShell"|url(#gShellLongshot)' "$art"

sed -i -E 's/(^|,)Mortar,/\1Mortar,Longshot,/g' "$content/Kinds/Motions/Towers.txt"

texts=$content/Data/Texts/Game.tvklocalizedtexts
awk '
  /^\t\tLocalizedText$/ { inside = 1; block = "" }
  inside {
    block = block $0 "\n"
    if ($0 ~ /^\t\t}$/) {
      inside = 0
      printf "%s", block
      if (block ~ /Identifier KIND_Mortar_/) { gsub(/KIND_Mortar_/, "KIND_Longshot_", block); printf "%s", block }
    }
    next
  }
  { print }
' "$texts" > "$work/texts" && mv "$work/texts" "$texts"

# Into a level: in the second challenge's barn in the mortar's place (every
# deck element is offered by a level).
level=$content/Data/Levels/C02/C02.tvklevel
sed -i 's|^\(\t*\)Data/Actors/Towers/Mortar.tvktowertemplate Data/Actors/Towers/Mortar.tvktowertemplate$|\1Data/Actors/Towers/Longshot.tvktowertemplate Data/Actors/Towers/Longshot.tvktowertemplate|' "$level"
grep -q Longshot "$level" || { echo "no level offers the added kind" >&2; exit 1; }

if ! "$tool" "$content" "$work/out" > "$work/build.log" 2>&1; then
  echo "the content with the added kind does not build:" >&2
  grep -E '^content_build: ' "$work/build.log" >&2 || tail -n 30 "$work/build.log" >&2
  exit 1
fi
for file in Data/Actors/Towers/Longshot.tvktowertemplate Data/Actors/Towers/LongshotShell.tvktowerprojectile \
            Data/Actors/Towers/LongshotShell.tvkmaterial Data/Anims/Towers/LongshotFire.tvkanimation; do
  [[ -f $work/out/$file ]] || { echo "$file was not made" >&2; exit 1; }
done
grep -q 'ClassName Longshot' "$work/out/Data/Actors/Towers/Longshot.tvktowertemplate" ||
  { echo "the tower's template does not name its class" >&2; exit 1; }
grep -q 'LongshotShell' "$work/out/Data/Actors/Towers/Longshot.tvktowertemplate" ||
  { echo "the tower's template does not fire its shell" >&2; exit 1; }
echo "the added kind builds"
