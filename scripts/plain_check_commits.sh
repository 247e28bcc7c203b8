# The compile-alone step of scripts/plain_check.sh, commit by commit (sourced
# by it, and by its test, tests/scripts/plain_check_commits_test.sh), run at
# the top of the work tree.
#
# The check at the tip compiles on their own the files changed since the base
# and those that include them; a push whose first commit breaks a file and
# whose second mends it leaves nothing changed there. So each commit since
# the base that touches sources has the files it changed (added, modified or
# renamed), and every file that includes one of them or a header it deletes,
# compiled on their own in that commit's tree (exported from git), with the
# tip's build flags. A file is left out at a commit when no file it includes,
# itself and through others, differs between that commit and the work tree:
# it compiles there as it does at the tip, which the tip's check covers (or,
# unchanged since the base, the record does). So a move of many files costs
# only the files a later commit changes again.
#
# The commits of the first-parent line come first, then those the merges
# brought. At most QM_PLAIN_CHECK_COMMIT_FILES files are compiled in all (150
# by default; 0: no check commit by commit): a commit's own files come before
# their includers, and the commit that reaches the cap has as many of them
# compiled as it leaves room for. What is left out (the files of the commit
# the cap cut, the commits after it) is named on stderr: the check at the tip
# covers it as it stands there.
#
#     qm_plain_includes <known files> < "<file>:<include line>" lines
#         prints "<includer> <tab> <included>", each include resolved as the
#         compiler does: beside the includer first, then from the top; only
#         files of <known files> (one path a line) count.
#     qm_plain_alone_command <file> <includes.tsv> <commands.tsv>
#         prints the command that compiles the file on its own (without
#         output or input): a source's own from commands.tsv, else (a header,
#         or a source the work tree no longer holds) that of its source,
#         of a source that includes it, of a source beside it, or of one in
#         the folders below; nothing when none.
#     qm_plain_alone_line <top of the tree> <file> <command> <label>
#         prints "<label> <tab> <shell command>" for the runner.
#     qm_plain_commit_plan <base commit...> > plan.tsv
#         prints "<commit> <tab> <file>": what to compile at which commit;
#         what the cap leaves out on stderr.
#     qm_plain_commit_lines <plan.tsv> <commands.tsv> <work folder>
#         exports each commit of the plan to <work folder>/<commit> and
#         prints the runner's lines for its files.
#     qm_plain_compile_alone <lines file> <jobs> [build folder [failed list]]
#         runs the lines (from the build folder); 1 when one fails, with
#         its compiler output (the labels of those that failed in the
#         failed list, one a line, when one is named).

qm_plain_source_patterns=('*.h' '*.hpp' '*.cpp' '*.cc' '*.cxx' '*.c' '*.inl')

qm_plain_includes() {
  awk -F: '
    function norm(p,   n, i, parts, out, k) {
      n = split(p, parts, "/"); k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
        out[++k] = parts[i]
      }
      p = ""
      for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
      return p
    }
    FNR == NR { known[$0] = 1; next }
    { file = $1; name = substr($0, length($1) + 2)
      sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
      dir = file; sub(/[^\/]*$/, "", dir)
      to = norm(dir name)
      if (!(to in known)) to = norm(name)
      if (to in known) print file "\t" to }' "$1" -
}

qm_plain_alone_command() {
  local file=$1 includes=$2 commands=$3
  if [[ $file == *.cpp ]]; then
    awk -F'\t' -v f="$file" '$1 == f { print $2; found = 1; exit } END { exit !found }' "$commands" && return 0
    # A source of the work tree that the build leaves out is not checked.
    [ -e "$file" ] && return 0
  fi
  awk -F'\t' -v h="$file" -v d="$(dirname "$file")/" '
      FILENAME == ARGV[1] { if ($2 == h) includer[$1] = 1; next }
      { rest = substr($1, length(d) + 1); inside = index($1, d) == 1 }
      $1 != h && $1 == stem ".cpp" { own = $2 }
      ($1 in includer) && by == "" { by = $2 }
      inside && rest !~ /\// && beside == "" { beside = $2 }
      inside && below == "" { below = $2 }
      BEGIN { stem = h; sub(/\.[^.\/]*$/, "", stem) }
      END { print own != "" ? own : by != "" ? by : beside != "" ? beside : below }
    ' "$includes" "$commands"
}

qm_plain_alone_line() {
  local top=$1 file=$2 command=$3 label=$4
  if [[ $file == *.cpp ]]; then
    printf '%s\t%s\n' "$label" "$command -fsyntax-only $top/$file"
  else
    # Included from a file of its own, as a source includes it.
    printf '%s\t%s\n' "$label" "printf '#include \"$file\"\\n' | $command -fsyntax-only -x c++ -"
  fi
}

# The commits since the base, first-parent line first, oldest first in each.
qm_plain_commits_since() {
  local line
  line=$(git rev-list --reverse --first-parent HEAD --not "$@")
  printf '%s\n' "$line"
  git rev-list --reverse HEAD --not "$@" | grep -vxF -f <(printf '%s\n' "$line") || true
}

qm_plain_commit_plan() {
  local cap=${QM_PLAIN_CHECK_COMMIT_FILES:-150} work commit count=0 left=() files total room
  [ "$cap" -gt 0 ] 2> /dev/null || return 0
  work=$(mktemp -d)
  while read -r commit; do
    [ -n "$commit" ] || continue
    git rev-parse -q --verify "$commit^1" > /dev/null || continue
    git diff --no-renames --name-only --diff-filter=AMR "$commit^1" "$commit" -- "${qm_plain_source_patterns[@]}" > "$work/changed"
    git diff --no-renames --name-only --diff-filter=D "$commit^1" "$commit" -- "${qm_plain_source_patterns[@]}" > "$work/deleted"
    [ -s "$work/changed" ] || [ -s "$work/deleted" ] || continue
    # The commit's files (and those it deleted, so that their includers are
    # found), its includes, and what differs between it and the work tree.
    git ls-tree -r --name-only "$commit" | cat - "$work/deleted" > "$work/known"
    git grep -I '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$commit" -- "${qm_plain_source_patterns[@]}" |
      sed "s/^$commit://" | qm_plain_includes "$work/known" > "$work/includes" || true
    git diff --no-renames --name-only "$commit" -- "${qm_plain_source_patterns[@]}" > "$work/differ"
    # The changed files and, round after round, the files that include one of
    # the set or a deleted header; each kept when something it includes (or
    # itself) differs from the work tree. The changed files first, then their
    # includers, each group sorted.
    files=$(awk -F'\t' '
        FILENAME ~ /\/deleted$/ { gone[$0] = 1; set[$0] = 1; next }
        FILENAME ~ /\/changed$/ { set[$0] = 1; own[$0] = 1; next }
        FILENAME ~ /\/differ$/ { differ[$0] = 1; next }
        { n++; from[n] = $1; into[n] = $2; edges[$1] = edges[$1] " " $2 }
        function differs(f,    k, i, parts, stack, top, seen, g) {
          top = 0; stack[++top] = f; seen[f] = 1
          while (top > 0) {
            g = stack[top--]
            if (g in differ) return 1
            k = split(edges[g], parts, " ")
            for (i = 1; i <= k; i++) if (!(parts[i] in seen)) { seen[parts[i]] = 1; stack[++top] = parts[i] }
          }
          return 0
        }
        END {
          do { grew = 0
               for (i = 1; i <= n; i++) if ((into[i] in set) && !(from[i] in set)) { set[from[i]] = 1; grew = 1 }
          } while (grew)
          for (f in set) if (!(f in gone) && differs(f)) print ((f in own) ? 0 : 1) "\t" f
        }' "$work/deleted" "$work/changed" "$work/differ" "$work/includes" | sort | cut -f2)
    [ -n "$files" ] || continue
    total=$(printf '%s\n' "$files" | wc -l)
    room=$((cap - count))
    if [ "$total" -gt "$room" ]; then
      if [ "$room" -gt 0 ]; then
        left+=("$((total - room)) of the $total files of ${commit:0:12}")
      elif [ "$total" = 1 ]; then
        left+=("the file of ${commit:0:12}")
      else
        left+=("the $total files of ${commit:0:12}")
      fi
      [ "$room" -gt 0 ] || continue
      files=$(printf '%s\n' "$files" | head -n "$room")
      total=$room
    fi
    printf '%s\n' "$files" | sed "s/^/$commit\t/"
    count=$((count + total))
  done < <(qm_plain_commits_since "$@")
  rm -rf "$work"
  if [ "${#left[@]}" -gt 0 ]; then
    local IFS=,
    echo "Commit by commit: the cap of $cap files (QM_PLAIN_CHECK_COMMIT_FILES) is reached; left to the check" \
         "at the tip:${left[*]/#/ }" >&2
  fi
  return 0
}

qm_plain_commit_lines() {
  local plan=$1 commands=$2 work=$3 top commit file command tree previous=''
  top=$(pwd)
  # Absolute: the runner compiles from the build folder.
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
  while IFS=$'\t' read -r commit file; do
    tree=$work/$commit
    if [ "$commit" != "$previous" ]; then
      previous=$commit
      rm -rf "$tree"
      mkdir -p "$tree"
      git archive --format=tar "$commit" | tar -x -C "$tree"
      git grep -I '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$commit" -- "${qm_plain_source_patterns[@]}" |
        sed "s/^$commit://" |
        qm_plain_includes <(git ls-tree -r --name-only "$commit") > "$tree.includes" || true
    fi
    command=$(qm_plain_alone_command "$file" "$tree.includes" "$commands")
    if [ -z "$command" ]; then
      echo "  $file at ${commit:0:12}: no source of its folder is built here, not checked" >&2
      continue
    fi
    # The tip's flags, reading the commit's tree instead of the work tree.
    command="$command "
    command=${command// -I$top / -I$tree }
    qm_plain_alone_line "$tree" "$file" "$command" "$file at ${commit:0:12}"
  done < "$plan"
}

qm_plain_compile_alone() {
  local lines=$1 jobs=$2
  QM_BUILD_DIR=${3:-.}
  QM_FAILED_LIST=${4:-/dev/null}
  [ "$QM_FAILED_LIST" = /dev/null ] || : > "$QM_FAILED_LIST"
  [ -s "$lines" ] || return 0
  export QM_BUILD_DIR QM_FAILED_LIST
  qm_plain_compile_one() {
    local file=${1%%$'\t'*} command=${1#*$'\t'} out
    if ! out=$(cd "$QM_BUILD_DIR" && sh -c "$command" 2>&1); then
      printf '%s does not compile on its own:\n%s\n' "$file" "$out"
      printf '%s\n' "$file" >> "$QM_FAILED_LIST"
      return 1
    fi
  }
  export -f qm_plain_compile_one
  tr '\n' '\0' < "$lines" | xargs -0 -P "$jobs" -n 1 bash -c 'qm_plain_compile_one "$0"'
}
