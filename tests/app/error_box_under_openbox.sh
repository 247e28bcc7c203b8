#!/usr/bin/env bash
# The start-up's error box under a window manager (openbox), as a player who
# clicks the game first meets it: on a copy of Data whose parameters have one
# byte changed the check refuses the file and the box comes up; a left click
# on the game's window beside the box, then the box's OK, its title bar's
# close button, Alt+F4 or Return ends the game (with 1, a refused file's
# status), each time. The game's window, which draws nothing while the box
# waits, must never come over the box and take the clicks meant for it.
# Started with stderr closed (a launcher's `2>&-`), the game ends the same
# way, its log's last line written; with its log unwritable too (a folder
# named event.log), the box still comes.
#
#     error_box_under_openbox.sh <quillmoor> <folder holding Data>
set -euo pipefail
program=$(realpath "$1")
with_xvfb=$(realpath "$(dirname "$0")/../support/with_xvfb.sh")
data=$(realpath "$2")
for tool in openbox xdotool xwininfo; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the error box under a window manager is not tested"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLMOOR_USER_DIR="$work/user"
export QUILLMOOR_WINDOWED=1
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/corrupted"
cp -r "$data/Data" "$work/corrupted/Data"
sed -i 's/BarneyX 975/BarneyX 985/' "$work/corrupted/Data/Params.tvkgameparams"
last_line="[System][Error] Application ended by an error (exit code 1) without Shutdown"

# answer   stderr  event.log
runs=(
  "ok      open    file"
  "close   open    file"
  "alt+F4  open    file"
  "Return  closed  file"
  "Return  closed  folder"
)
for run in "${runs[@]}"; do
  read -r answer stderr log <<< "$run"
  rm -rf "$work/rc" "$QUILLMOOR_USER_DIR"
  mkdir -p "$QUILLMOOR_USER_DIR"
  [ "$log" = folder ] && mkdir "$QUILLMOOR_USER_DIR/event.log"
  set +e
  (cd "$work/corrupted" && timeout 240 "$with_xvfb" -s "-screen 0 1280x1024x24" bash -c '
    set -u
    answer=$2
    openbox > /dev/null 2>&1 & wm=$!
    trap "kill \$wm 2>/dev/null" EXIT
    # The box: the window named "Error".
    find_window() { xwininfo -root -tree | grep -F "\"$1\"" | awk "{ print \$1 }" | head -n 1; }
    if [ "$4" = closed ]; then
      "$1" 2>&- & game=$!
    else
      "$1" & game=$!
    fi
    box=""
    for _ in $(seq 1800); do
      box=$(find_window Error)
      [ -n "$box" ] && break
      kill -0 "$game" 2> /dev/null || break
      sleep 0.1
    done
    if [ -z "$box" ]; then
      echo "no error box came"
      kill -KILL "$game" 2> /dev/null
      exit 90
    fi
    window=$(find_window "Quillmoor v1.0.1")
    # Let the window manager place and focus the box.
    sleep 1
    # Where the box lies on screen (its client area).
    read -r x y < <(xwininfo -id "$box" | awk "/Absolute upper-left X/ { x = \$4 } /Absolute upper-left Y/ { y = \$4 } END { print x, y }")
    read -r width height < <(xwininfo -id "$box" | awk "/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w, h }")
    # A left click on the game beside the box.
    xdotool mousemove --window "$window" --sync 20 20 click 1
    sleep 1
    case $answer in
      # OK: centred, 40 pixels above the bottom of the box.
      ok) xdotool mousemove --sync $((x + width / 2)) $((y + height - 40)) click 1 ;;
      # The close button: the right end of the title bar above the box.
      close) xdotool mousemove --sync $((x + width - 11)) $((y - 10)) click 1 ;;
      *) xdotool key "$answer" ;;
    esac
    # Only a hang outlasts this.
    for _ in $(seq 600); do
      kill -0 "$game" 2> /dev/null || break
      sleep 0.1
    done
    if kill -0 "$game" 2> /dev/null; then
      echo "the game still runs after $answer on its box"
      kill -KILL "$game" 2> /dev/null
      wait "$game"
      exit 91
    fi
    wait "$game"
    echo $? > "$3/rc"
  ' run "$program" "$answer" "$work" "$stderr") > "$work/output" 2>&1
  status=$?
  set -e
  rc=$(cat "$work/rc" 2> /dev/null || echo none)
  what="the box and $answer after a click on the game, stderr $stderr, event.log a $log"
  if [ "$status" != 0 ] || [ "$rc" != 1 ]; then
    echo "$what: status $status, the game ended with $rc" >&2
    cat "$work/output" >&2
    exit 1
  fi
  # The box answered was shown: the game does not say otherwise.
  if grep -qF "The error box could not be shown" "$work/output"; then
    echo "$what: the box was answered, but the game says it could not be shown" >&2
    cat "$work/output" >&2
    exit 1
  fi
  if [ "$log" = file ] && [ "$(tr -d '\r' < "$QUILLMOOR_USER_DIR/event.log" | tail -n 1)" != "$last_line" ]; then
    echo "$what: the log's last line is not \"$last_line\"" >&2
    tail -n 3 "$QUILLMOOR_USER_DIR/event.log" >&2
    exit 1
  fi
done
echo "after a click on the game beside it, the error box took OK, its close button, Alt+F4 and Return, stderr closed and the log unwritable too"
