#!/usr/bin/env bash
# The include check: every `#include "…"` in the code goes down the layers.
#
#     check_includes.sh <root> [exceptions file]
#
# The table of layers is the one in the "Code map" of <root>/README.md: each
# row names a folder (`engine/render/`) and, in its last column, the folders it
# may include directly; a folder may also include everything those may
# include, and itself. A file belongs to the longest folder of the table its
# path starts with; an included path likewise. tests/ is not checked; files
# outside every folder of the table are not checked either.
#
# The exceptions file (tests/layers/include_exceptions.txt by default) lists
# the includes that go up on purpose, under a line "[reason]" that says why:
#
#     [why these files reach up]
#     towerdefense/level/Level.cpp -> towerdefense/kinds/
#
# Fails, naming file and line, on an include the table does not allow and no
# exception covers, on an exception without reason and on an exception that
# no include needs any more.
set -euo pipefail
root=$(cd "$1" && pwd)
exceptions=${2:-$root/tests/layers/include_exceptions.txt}
cd "$root"

files=$(find . -path ./tests -prune -o -path ./build -prune -o -path './.*' -prune -o \
          -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) -print | sed 's#^\./##' | sort)

# shellcheck disable=SC2086
awk -v exceptions="$exceptions" '
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
# The longest folder of the table that the path starts with, or "".
function folder_of(path,    f, best) {
    best = ""
    for (f in may)
        if (index(path, f) == 1 && length(f) > length(best))
            best = f
    return best
}
# Pass 1: README.md, the table under "## Code map".
FILENAME ~ /README\.md$/ {
    if ($0 ~ /^## /) { in_map = ($0 ~ /^## Code map/); next }
    if (!in_map || $0 !~ /^\|/) next
    n = split($0, cell, "|")
    if (cell[2] !~ /`/) next
    folder = cell[2]; sub(/^[^`]*`/, "", folder); sub(/`.*/, "", folder)
    if (folder !~ /\/$/) next
    may[folder] = ""
    uses = cell[n - 1]
    while (match(uses, /`[^`]+\/`/)) {
        may[folder] = may[folder] " " substr(uses, RSTART + 1, RLENGTH - 2)
        uses = substr(uses, RSTART + RLENGTH)
    }
    next
}
# Pass 2: the exceptions.
FILENAME == exceptions {
    line = trim($0)
    if (line == "" || line ~ /^#/) next
    if (line ~ /^\[.*\]$/) { reason = line; next }
    if (reason == "") { printf "%s:%d: an exception without a [reason] line above it\n", exceptions, FNR; bad = 1; next }
    split(line, part, /[ \t]*->[ \t]*/)
    allowed[part[1] " " part[2]] = FNR
    next
}
# Pass 3: the sources.
FNR == 1 {
    if (!closed) {
        # The transitive closure of "may include".
        for (f in may) reach[f " " f] = 1
        do {
            grown = 0
            for (f in may) {
                k = split(may[f], direct, " ")
                for (i = 1; i <= k; i++) {
                    if (!((f " " direct[i]) in reach)) { reach[f " " direct[i]] = 1; grown = 1 }
                    for (g in may)
                        if (((direct[i] " " g) in reach) && !((f " " g) in reach)) { reach[f " " g] = 1; grown = 1 }
                }
            }
        } while (grown)
        closed = 1
        if (length(may) == 0) { print "README.md has no Code map table"; exit 2 }
    }
    own = folder_of(FILENAME)
}
own != "" && /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (target !~ /\//) next
    to = folder_of(target)
    if (to == "" || ((own " " to) in reach)) next
    if ((FILENAME " " to) in allowed) { used[FILENAME " " to] = 1; next }
    printf "%s:%d: includes %s, but %s may not use %s\n", FILENAME, FNR, target, own, to
    bad = 1
}
END {
    if (length(may) == 0) exit 2
    for (e in allowed)
        if (!(e in used)) {
            split(e, part, " ")
            printf "%s:%d: %s no longer includes anything from %s: drop the exception\n", exceptions, allowed[e], part[1], part[2]
            bad = 1
        }
    exit bad
}
' README.md "$exceptions" $files
