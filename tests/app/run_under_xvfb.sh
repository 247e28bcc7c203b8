#!/usr/bin/env bash
# The built game on a virtual display:
# 1. on the built Data it shows its first screen (the first "Screen " line of
#    its event.log: the name box, on a fresh user folder); asked to quit as the
#    window manager or the system would (SIGTERM, a quit request its frame loop
#    takes), it ends with -1 and without its shutdown;
# 2. without master file it stops at the master file's "Can't open file", and
#    starts with the argument "-unsafe";
# 3. on a copy of Data whose parameters have one byte changed, the master file
#    check ends the start-up with 1 and a message naming the file; from a
#    folder without Data, and without a display, it ends with 2 and a message
#    that names no place of the program's code;
# 4. there, with its error box on screen (drawn by a forked copy of the game),
#    SIGTERM ends the game after its last log line, and no copy of it is left.
# 5. without a sound device (OpenAL given a driver that does not exist), the
#    name box's Ok then the main menu's Quit, clicked as a player would: the
#    game ends with 0 after its ordered shutdown (the log's last line says so)
#    and the profile is saved.
#
#     run_under_xvfb.sh <quillmoor> <folder holding Data>
set -euo pipefail
program=$(realpath "$1")
# xvfb-run -a can pick a display another test is taking at the same time.
with_xvfb=$(realpath "$(dirname "$0")/../support/with_xvfb.sh")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# How long each step may take, in seconds: it takes a few alone, but the
# sanitizers' build on a loaded machine can take minutes (a step ends as soon
# as what it waits for happens, or the game ends).
patience=300

export QUILLMOOR_USER_DIR="$work/user"
export QUILLMOOR_WINDOWED=1
export ALSOFT_DRIVERS=null
# A quit with -1 leaves the game in memory on purpose (it is not destroyed).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$QUILLMOOR_USER_DIR"
log="$QUILLMOOR_USER_DIR/event.log"

# start_and_quit <folder> [arguments]: starts the game in the folder, waits
# for its first screen, asks it to quit and checks how it ended.
start_and_quit() {
  local folder=$1
  shift
  rm -f "$log" "$work/pid" "$work/rc"
  (cd "$folder" && "$with_xvfb" sh -c '"$1" "$3" & echo $! > "$2/pid"; wait $!; echo $? > "$2/rc"' \
    run "$program" "$work" "$@") > "$work/output" 2>&1 &
  local runner=$!
  for _ in $(seq $((patience * 10))); do
    if [ -f "$log" ] && grep -q "\] Screen " "$log"; then
      break
    fi
    if ! kill -0 "$runner" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if ! grep -q "\] Screen " "$log" 2>/dev/null; then
    echo "the game showed no screen in $folder $*" >&2
    cat "$work/output" >&2 || true
    [ -f "$log" ] && cat "$log" >&2
    [ -f "$work/pid" ] && kill -TERM "$(cat "$work/pid")" 2>/dev/null || true
    wait "$runner" || true
    exit 1
  fi
  kill -TERM "$(cat "$work/pid")"
  wait "$runner" || true
  local rc
  rc=$(cat "$work/rc" 2>/dev/null || echo none)
  if [ "$rc" != 255 ]; then
    echo "the game ended with $rc, not -1" >&2
    cat "$work/output" >&2 || true
    cat "$log" >&2
    exit 1
  fi
  if grep -q "Stopping Application" "$log"; then
    echo "the game shut down after a quit with -1" >&2
    exit 1
  fi
}

# fails_to_start <folder> <exit code> <text> [<last log line>]: the start-up
# ends with the code and the text (and the log ends with the line).
fails_to_start() {
  local folder=$1 code=$2 text=$3 last=${4:-}
  rm -f "$log"
  set +e
  (cd "$folder" && QUILLMOOR_HEADLESS=1 timeout "$patience" "$with_xvfb" "$program") > "$work/output" 2>&1
  local rc=$?
  set -e
  if [ "$rc" != "$code" ] || ! grep -qF "$text" "$work/output"; then
    echo "in $folder the game ended with $rc, not $code and \"$text\"" >&2
    cat "$work/output" >&2
    exit 1
  fi
  if [ -n "$last" ] && [ "$(tail -n 1 "$log" | tr -d '\r')" != "$last" ]; then
    echo "in $folder the log ends with \"$(tail -n 1 "$log")\", not \"$last\"" >&2
    exit 1
  fi
}

# quit_from_menu: the first start's name box, then Quit (xdotool, on the
# window's own coordinates: the Ok button's and Quit's centres).
quit_from_menu() {
  rm -rf "$QUILLMOOR_USER_DIR" "$work/rc"
  mkdir -p "$QUILLMOOR_USER_DIR"
  set +e
  (cd "$data" && ALSOFT_DRIVERS=nonexistent timeout $((patience * 3)) "$with_xvfb" -s "-screen 0 1024x768x24" bash -c '
    log=$QUILLMOOR_USER_DIR/event.log
    patience=$3
    wait_line() {
      for _ in $(seq $((patience * 10))); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        kill -0 "$game" 2>/dev/null || return 1
        sleep 0.1
      done
      return 1
    }
    click() {
      xdotool mousemove --window "$window" --sync "$1" "$2" && sleep 0.3 &&
        xdotool mousedown 1 && sleep 0.2 && xdotool mouseup 1
    }
    "$1" & game=$!
    wait_line "\] Screen VunInputBox" || { kill -TERM $game; wait $game; exit 90; }
    window=$(xdotool search --sync --name "Quillmoor v1.0.1" | head -n 1)
    # The screen fades in first.
    sleep 1.5
    click 416 458
    wait_line "\] Screen MainMenuForm" || { kill -TERM $game; wait $game; exit 91; }
    sleep 1
    click 512 560
    wait $game
    echo $? > "$2/rc"
  ' run "$program" "$work" "$patience") > "$work/output" 2>&1
  set -e
  local rc
  rc=$(cat "$work/rc" 2>/dev/null || echo none)
  local last
  last=$(tail -n 1 "$log" 2>/dev/null || true)
  if [ "$rc" != 0 ] || [[ "$last" != *"Application ended with exit code 0 after Shutdown"* ]] ||
    ! ls "$QUILLMOOR_USER_DIR"/Saves/*.pvkvunsave > /dev/null 2>&1; then
    echo "Quit from the menu ended with $rc, last log line: $last" >&2
    cat "$work/output" >&2 || true
    [ -f "$log" ] && cat "$log" >&2
    exit 1
  fi
  if ! grep -q "Cannot start sound player" "$log"; then
    echo "the run had a sound device though OpenAL's driver does not exist" >&2
    exit 1
  fi
}

# 1.
start_and_quit "$data"

# 2.
mkdir -p "$work/unsafe"
cp -r "$data/Data" "$work/unsafe/Data"
rm "$work/unsafe/Data/MasterFile.pvkmasterfile"
# A failed check stops the program (exit code 1), saying so in the log's last line.
fails_to_start "$work/unsafe" 1 "Can't open file Data/MasterFile.pvkmasterfile" \
  "[System][Error] Application ended by a failed check (exit code 1)"
start_and_quit "$work/unsafe" -unsafe

# 3. The same length: only the CRC differs.
mkdir -p "$work/corrupted"
cp -r "$data/Data" "$work/corrupted/Data"
sed -i 's/BarneyX 975/BarneyX 985/' "$work/corrupted/Data/Params.tvkgameparams"
fails_to_start "$work/corrupted" 1 "File data is corrupted in Data/Params.tvkgameparams"
mkdir -p "$work/nodata"
fails_to_start "$work/nodata" 2 "Start the game from the folder that holds its Data folder."
if grep -q "\.cpp" "$work/output"; then
  echo "the start without Data names a place of the code:" >&2
  cat "$work/output" >&2
  exit 1
fi
set +e
(cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY QUILLMOOR_HEADLESS=1 timeout 120 "$program") > "$work/output" 2>&1
rc=$?
set -e
if [ "$rc" != 2 ] || ! grep -q "no display" "$work/output" || grep -q "\.cpp\|m_pContext" "$work/output"; then
  echo "without a display the game ended with $rc:" >&2
  cat "$work/output" >&2
  exit 1
fi

# 4.
# box_ends_with_game <folder>: the start-up fails with its box shown; a signal
# to the game while the box is up leaves no process of the game behind. The
# display stays up for a while after the game so that a copy left behind
# still has its box to show.
box_ends_with_game() {
  local folder=$1
  rm -f "$log" "$work/pid" "$work/rc"
  (cd "$folder" && timeout "$patience" "$with_xvfb" sh -c \
    '"$1" & echo $! > "$2/pid"; wait $!; echo $? > "$2/rc"; sleep 5' run "$program" "$work") \
    > "$work/output" 2>&1 &
  local runner=$! pid="" copies=""
  for _ in $(seq $((patience * 10))); do
    if [ -z "$pid" ] && [ -s "$work/pid" ]; then
      pid=$(cat "$work/pid")
    fi
    if [ -n "$pid" ]; then
      copies=$(cat /proc/"$pid"/task/*/children 2>/dev/null || true)
      if [ -n "${copies// /}" ] && grep -qF "File data is corrupted" "$work/output"; then
        break
      fi
    fi
    if ! kill -0 "$runner" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if [ -z "${copies// /}" ]; then
    echo "the start-up error box did not come" >&2
    cat "$work/output" >&2 || true
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    wait "$runner" || true
    exit 1
  fi
  # The box is up: its copy has made its window.
  sleep 1
  kill -TERM "$pid"
  for _ in $(seq $((patience * 10))); do
    [ -s "$work/rc" ] && break
    sleep 0.1
  done
  local rc
  rc=$(cat "$work/rc" 2>/dev/null || echo none)
  local left=""
  for _ in $(seq $((patience * 10))); do
    left=""
    for copy in $copies; do
      if [ -r /proc/"$copy"/stat ] && ! awk '{ exit ($3 == "Z") ? 0 : 1 }' /proc/"$copy"/stat; then
        left="$left $copy"
      fi
    done
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    kill -KILL $left 2>/dev/null || true
  fi
  wait "$runner" || true
  if [ "$rc" != 143 ]; then
    echo "with its error box up, SIGTERM ended the game with $rc, not by the signal" >&2
    cat "$work/output" >&2 || true
    exit 1
  fi
  if [ -n "$left" ]; then
    echo "a copy of the game outlived it:$left" >&2
    exit 1
  fi
  if [ "$(tail -n 1 "$log" | tr -d '\r')" != "[System][Warning] Application ended by signal 15 without Shutdown" ]; then
    echo "the log's last line is not the signal's" >&2
    tail -n 3 "$log" >&2
    exit 1
  fi
}
box_ends_with_game "$work/corrupted"

# 5.
quit_from_menu

echo "started and quit with -1; -unsafe without master file; corrupted parameters refused; no copy of the game outlives its error box; Quit ends with 0"
