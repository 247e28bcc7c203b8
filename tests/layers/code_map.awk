# The README's code map as awk data, shared by the layer checks: reads the
# table under "## Code map" of the first file named README.md and fills
#   may[folder]         the folders its last column lists
#   reach[a " " b]      1 when folder a may use folder b (itself, the folders
#                       it lists and, through them, what those may use)
#   subfolders[folder] the subfolders its first column names beside it
#                       (" import/ "), or " * " for "every folder below it"
# folder_of(path) gives the longest folder of the table that holds the path:
# a file of the folder itself or of one of the subfolders its row names (a
# new subfolder needs a row of its own), or "" for none; lacks_folder(path) prints the report for a source under none (both
# checks refuse one: a folder the table lacks would be checked by no rule)
# and gives 1.
function folder_of(path,    f, best, rest, slash) {
    best = ""
    for (f in may) {
        if (index(path, f) != 1 || length(f) <= length(best)) continue
        rest = substr(path, length(f) + 1)
        slash = index(rest, "/")
        if (slash == 0 || subfolders[f] == " * " ||
            (index(subfolders[f], " " substr(rest, 1, slash) " ") > 0 && index(substr(rest, slash + 1), "/") == 0))
            best = f
    }
    return best
}
function lacks_folder(path,    dir) {
    dir = path
    if (!sub(/\/[^\/]*$/, "/", dir)) dir = "the top of the tree"
    printf "%s: the code map lacks its folder (%s): add the folder to README.md's Code map, with what it may include\n", path, dir
    return 1
}
function close_reach(    f, g, i, k, grown, direct) {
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
}
FILENAME ~ /README\.md$/ {
    if ($0 ~ /^## /) { in_map = ($0 ~ /^## Code map/); next }
    if (!in_map || $0 !~ /^\|/) next
    n = split($0, cell, "|")
    if (cell[2] !~ /`/) next
    folder = cell[2]; sub(/^[^`]*`/, "", folder); sub(/`.*/, "", folder)
    if (folder !~ /\/$/) next
    may[folder] = ""
    subfolders[folder] = cell[2] ~ /every folder below it/ ? " * " : " "
    names = cell[2]; sub(/^[^`]*`[^`]*`/, "", names)
    while (match(names, /`[^`]+\/`/)) {
        subfolders[folder] = subfolders[folder] substr(names, RSTART + 1, RLENGTH - 2) " "
        names = substr(names, RSTART + RLENGTH)
    }
    uses = cell[n - 1]
    while (match(uses, /`[^`]+\/`/)) {
        may[folder] = may[folder] " " substr(uses, RSTART + 1, RLENGTH - 2)
        uses = substr(uses, RSTART + RLENGTH)
    }
    next
}
