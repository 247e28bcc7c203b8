#!/usr/bin/env bash
# The include check: every include of the project's own files goes down the
# layers.
#
#     check_includes.sh <root> [exceptions file]
#
# The table of layers is the one in the "Code map" of <root>/README.md: each
# row names a folder (`engine/render/`) and, in its last column, the folders it
# may include directly; a folder may also include everything those may
# include, and itself. A row holds the files of its folder and of the
# subfolders its first column names beside it (`engine/swf/` with `import/`;
# `tests/` every folder below it); a file belongs to the longest folder of the
# table that holds it, an included file likewise. tests/ is not checked. A
# source or header outside every folder of the table fails, named with the
# folder the table lacks (a folder no row covers would be checked by no rule).
#
# An include is read as the compiler finds it: `#include "…"` names a file
# beside the including one first (so "../app/Application.h" from
# engine/render/ is engine/app/Application.h), else a path from the top of the
# tree; `#include <…>` names a path from the top of the tree when such a file
# exists there.
#
# The exceptions file (tests/layers/include_exceptions.txt by default) lists
# the includes that go up on purpose, one header each, under a line "[reason]"
# that says why:
#
#     [why this file reaches up]
#     engine/resources/Example.cpp -> engine/app/Application.h
#
# Fails, naming the file, on a source under no folder of the table; naming
# file and line, on an include the table does not allow and no
# exception covers, on an exception without reason, on an exception that
# names a folder rather than a header, and on an exception that no include
# needs any more.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$1" && pwd)
exceptions=${2:-$root/tests/layers/include_exceptions.txt}
cd "$root"

known=$(mktemp)
trap 'rm -f "$known"' EXIT
bash "$here/source_files.sh" "$root" > "$known"
files=$(grep -v '^tests/' "$known" || true)

# shellcheck disable=SC2086
program='
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
# The path with "." and ".." taken out; "" when it climbs above the top.
function normalise(path,    n, i, k, part, out, result) {
    n = split(path, part, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (k == 0) return ""; k--; continue }
        out[++k] = part[i]
    }
    result = ""
    for (i = 1; i <= k; i++) result = result (i > 1 ? "/" : "") out[i]
    return result
}
function dir_of(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
# Pass 1, README.md: code_map.awk.
# Pass 2: every source and header of the tree, to find what an include names;
# each must lie under a folder of the table.
FILENAME == known {
    exists[$0] = 1
    if (length(may) > 0 && folder_of($0) == "") bad = lacks_folder($0)
    next
}
# Pass 3: the exceptions.
FILENAME == exceptions {
    line = trim($0)
    if (line == "" || line ~ /^#/) next
    if (line ~ /^\[.*\]$/) { reason = line; next }
    if (reason == "") { printf "%s:%d: an exception without a [reason] line above it\n", exceptions, FNR; bad = 1; next }
    split(line, part, /[ \t]*->[ \t]*/)
    if (part[2] == "" || part[2] ~ /\/$/) {
        printf "%s:%d: an exception names the header it allows, not a folder: %s\n", exceptions, FNR, line
        bad = 1
        next
    }
    allowed[part[1] " " part[2]] = FNR
    next
}
# Pass 4: the sources.
FNR == 1 {
    if (!closed) {
        close_reach()
        closed = 1
        if (length(may) == 0) { print "README.md has no Code map table"; exit 2 }
    }
    own = folder_of(FILENAME)
    here = dir_of(FILENAME)
}
own != "" && /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    quoted = ($0 ~ /^[ \t]*#[ \t]*include[ \t]*"/)
    written = $0
    if (quoted) { sub(/^[^"]*"/, "", written); sub(/".*/, "", written) }
    else { sub(/^[^<]*</, "", written); sub(/>.*/, "", written) }
    target = ""
    beside = normalise((here == "" ? "" : here "/") written)
    if (quoted && beside != "" && ((beside in exists) || written ~ /^\.\.?\//))
        target = beside
    else if (written !~ /^\.\.?\// && (quoted || (normalise(written) in exists)))
        target = normalise(written)
    if (target == "") next
    to = folder_of(target)
    if (to == "" || ((own " " to) in reach)) next
    if ((FILENAME " " target) in allowed) { used[FILENAME " " target] = 1; next }
    printf "%s:%d: includes %s (%s), but %s may not use %s\n", FILENAME, FNR, written, target, own, to
    bad = 1
}
END {
    if (length(may) == 0) exit 2
    for (e in allowed)
        if (!(e in used)) {
            split(e, part, " ")
            printf "%s:%d: %s no longer includes %s: drop the exception\n", exceptions, allowed[e], part[1], part[2]
            bad = 1
        }
    exit bad
}
'
awk -v exceptions="$exceptions" -v known="$known" -f "$here/code_map.awk" -f <(printf '%s' "$program") \
  README.md "$known" "$exceptions" $files
