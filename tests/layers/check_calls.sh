#!/usr/bin/env bash
# The call check: no object of a lower folder of the code map uses a function
# or a variable that a higher folder defines, whatever the includes say (a
# declaration written by hand, a header that declares what another folder
# defines).
#
#     check_calls.sh <root> <build folder>
#
# Reads every object file under <build folder> that CMake compiled from one
# source of <root> (CMakeFiles/<target>.dir/<path>.o), with nm: a symbol an
# object leaves undefined is looked up among the symbols other objects define
# for good (functions, data; not the weak copies of inline functions and
# templates), and the folders of the two sources are compared as
# check_includes.sh compares includes (README.md's Code map). A unity batch
# whose files come from one folder counts as that folder; a batch that mixes
# folders hides the calls between them, so such a build is refused (exit 77):
# the check wants a build without unity batches.
#
# Fails naming both files and the symbol, and on an object compiled from a
# source of <root> under no folder of the code map, naming the source.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# object <tab> source (relative to the root); a unity batch lists its sources.
find "$build" -path '*/CMakeFiles/*.dir/*' -name '*.o' | sort | while read -r object; do
  inner=${object#*/CMakeFiles/*.dir/}
  if [[ $inner == Unity/* ]]; then
    grep -o '#include "[^"]*"' "${object%.o}" 2>/dev/null | sed 's/#include "//; s/"$//' |
      while read -r source; do printf '%s\t%s\n' "$object" "${source#"$root"/}"; done
  else
    prefix=${object#"$build"/}
    prefix=${prefix%%CMakeFiles/*}
    printf '%s\t%s\n' "$object" "$prefix${inner%.o}"
  fi
done > "$work/sources"
[ -s "$work/sources" ] || { echo "no object files under $build"; exit 2; }

cut -f1 "$work/sources" | sort -u | xargs -r nm -A -P 2>/dev/null > "$work/symbols" || true
bash "$here/source_files.sh" "$root" > "$work/known"

awk -f "$here/code_map.awk" -f <(cat <<'EOF'
# CMake writes a source outside the target's folder with "__" for "..".
function source_path(path,    n, i, k, part, out, result) {
    n = split(path, part, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "__" || part[i] == "..") { if (k > 0) k--; continue }
        if (part[i] != "" && part[i] != ".") out[++k] = part[i]
    }
    result = ""
    for (i = 1; i <= k; i++) result = result (i > 1 ? "/" : "") out[i]
    return result
}
FILENAME ~ /\/known$/ { exists[$0] = 1; next }
FILENAME ~ /\/sources$/ {
    split($0, field, "\t")
    field[2] = source_path(field[2])
    folder = folder_of(field[2])
    # A source of the tree under no folder of the table is refused; one the
    # build generated is not the tree's.
    if (folder == "" && (field[2] in exists) && !(field[2] in lacking)) { lacking[field[2]] = 1; bad = lacks_folder(field[2]) }
    if (folder == "") next
    if (!(field[1] in folder_of_object)) { folder_of_object[field[1]] = folder; source_of_object[field[1]] = field[2] }
    else if (folder_of_object[field[1]] != folder) mixed[field[1]] = 1
    next
}
# nm -A -P: "<object>: <name> <type> [<value> <size>]"
{
    object = $1; sub(/:$/, "", object)
    if (!(object in folder_of_object) || (object in mixed)) next
    if ($3 == "U") { wants[object " " $2] = 1; next }
    if ($3 ~ /^[TDBR]$/ && !($2 in defined_in)) defined_in[$2] = object
}
END {
    close_reach()
    n = 0
    for (m in mixed) n++
    if (n > 0) {
        printf "%d unity batches mix folders, which hides the calls between them: check a build without unity batches\n", n
        exit 77
    }
    for (key in wants) {
        split(key, part, " ")
        if (!(part[2] in defined_in)) continue
        from = folder_of_object[part[1]]; to = folder_of_object[defined_in[part[2]]]
        if ((from " " to) in reach) continue
        printf "%s uses %s, defined in %s, but %s may not use %s\n", source_of_object[part[1]], part[2],
               source_of_object[defined_in[part[2]]], from, to
        bad = 1
    }
    exit bad
}
EOF
) "$root/README.md" "$work/known" "$work/sources" "$work/symbols" | c++filt
exit "${PIPESTATUS[0]}"
