#!/usr/bin/env bash
# How long the content tool takes to rebuild Data after a designer changes one
# source file, and how long the content lint takes over the built set.
#
#     bench/ContentRebuild.sh [--runs N] [build folder]
#
# The sources (tools/content) are copied into a temporary folder and built
# once into a temporary output folder with the build folder's content_build.
# Then, for each case below, one file of the copy is changed, content_build
# (the lint included, as the "content" target runs it) rebuilds the output,
# and the file is put back and built again (not counted). Each case runs N
# times (default 5); the median, the least and the most CPU time (user +
# system, of the tool and what it starts) and wall time are printed. Last,
# content_lint alone over the built set, the same way. CPU time is the figure
# to compare on a shared machine; wall time shows what a designer waits.
#
# The cases: "nothing" (no file changed), "svg" (a colour the creeps' pictures
# use: the first stop of a gradient in Art/Creeps.svg, the grunt's),
# "motion" (a scale of Kinds/Motions/Creeps.txt), "sound" (a wave of
# Kinds/Sounds/Creeps.txt) and "text" (a text of
# Data/Texts/Game.tvklocalizedtexts), the changes
# tests/tools/check_content_build_twice.sh makes.
#
# The build folder (default build/release) holds tools/content_build and
# tools/content_lint.
set -euo pipefail

runs=5
build=build/release
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift ;;
    -*) echo "usage: $0 [--runs N] [build folder]" >&2; exit 2 ;;
    *) build=$1 ;;
    esac
    shift
done
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
tool=$build/tools/content_build
lint=$build/tools/content_lint
for program in "$tool" "$lint"; do
    [ -x "$program" ] || { echo "no $program: build the content tools first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/content-rebuild-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$here/tools/content" "$work/sources"
out=$work/out

# Runs the command; appends "cpu wall" in seconds to the file $1.
timed() {
    local file=$1
    shift
    local TIMEFORMAT='%U %S %R'
    local figures
    { figures=$( { time "$@" >"$work/log" 2>&1; } 2>&1 ); } || {
        echo "failed: $*" >&2
        tail -20 "$work/log" >&2
        exit 1
    }
    echo "$figures" | awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }' >>"$file"
}

# "median least most" of column $2 of the file $1.
summary() {
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { printf "%6.2f %6.2f %6.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

report() {
    printf '%-8s cpu %s   wall %s\n' "$1" "$(summary "$2" 1)" "$(summary "$2" 2)"
}

# The case's file and the sed script that changes it.
declare -A files=(
    [svg]=Art/Creeps.svg
    [motion]=Kinds/Motions/Creeps.txt
    [sound]=Kinds/Sounds/Creeps.txt
    [text]=Data/Texts/Game.tvklocalizedtexts
)
declare -A edits=(
    [svg]='0,/stop-color="#\([0-9a-fA-F]\{5\}\)[0-9a-eA-E]"/s//stop-color="#\1f"/'
    [motion]='0,/\(\.s[xy] = .*\)$/s//\1 * 0.9/'
    [sound]='0,/\bsine\b/s//triangle/'
    [text]='0,/^\(\s*Value .*\)$/s//\1 !/'
)

echo "content_build: a first build"
timed "$work/first" "$tool" "$work/sources" "$out"
report first "$work/first"
echo "median least most, in seconds, over $runs runs"
for case in nothing svg motion sound text; do
    for _ in $(seq "$runs"); do
        if [ "$case" = nothing ]; then
            timed "$work/$case" "$tool" "$work/sources" "$out"
            continue
        fi
        source=$work/sources/${files[$case]}
        cp "$source" "$work/original"
        sed -i "${edits[$case]}" "$source"
        if cmp -s "$source" "$work/original"; then
            echo "the $case case's change no longer applies to ${files[$case]}" >&2
            exit 1
        fi
        timed "$work/$case" "$tool" "$work/sources" "$out"
        cp "$work/original" "$source"
        "$tool" "$work/sources" "$out" >"$work/log" 2>&1
    done
    report "$case" "$work/$case"
done
for _ in $(seq "$runs"); do
    timed "$work/lint" "$lint" "$out"
done
report lint "$work/lint"
