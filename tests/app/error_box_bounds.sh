#!/usr/bin/env bash
# The error box of a failed check (error_box_probe) for reports of every
# shape, on screens of 1024 x 768 and 800 x 600, under a window manager
# (openbox) and without one:
#   wide        one line of 64 KiB, most of it one word,
#   letters     one line of 64 KiB of words of small letters,
#   ampersands  the same of words of "&", which the box's font draws wider,
#   tall        3,000 lines,
#   plain       a short one,
# and a short one whose display goes away while its box waits.
# A box that comes lies whole on the screen, frame included, takes the
# keyboard (without a window manager too: the game's window had it), and is
# answered by a click on its OK, by Return or by Escape; meanwhile the
# program's window answers its window manager's ping. A box that cannot come
# leaves the report on stderr. Either way the program ends with 1 and the
# log's last line says so; it never hangs (the waits below only catch a hang:
# each step waits for what it expects, not a clock).
# With QM_ERROR_BOX_SHOTS set to a folder, each box's screenshot goes there.
#
#     error_box_bounds.sh <error_box_probe> <wm_ping>
set -euo pipefail
probe=$(realpath "$1")
wm_ping=$(realpath "$2")
for tool in Xvfb openbox xdotool xwininfo; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the error box's bounds are not tested"
    exit 0
  fi
done
work=$(mktemp -d)
xvfb="" wm="" game=""
finish() {
  [ -n "$game" ] && kill -KILL "$game" 2> /dev/null
  [ -n "$wm" ] && kill -TERM "$wm" 2> /dev/null
  [ -n "$xvfb" ] && kill -TERM "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ALSOFT_DRIVERS=null
last_line="[System][Error] Application ended by a failed check (exit code 1)"
failures=0

# name        window manager  screen    report      answer
cases=(
  "wide        openbox  1024x768  wide        click"
  "tall        openbox  1024x768  tall        click"
  "gone        openbox  1024x768  plain       display"
  "letters     none     800x600   letters     Return"
  "ampersands  none     800x600   ampersands  Escape"
  "letters-wm  openbox  800x600   letters     click"
  "amps-wm     openbox  800x600   ampersands  Return"
  "plain       none     1024x768  plain       click"
)

fail() {
  echo "$case: $*" >&2
  echo "--- stderr (start)" >&2
  head -c 2000 "$work/$case.err" >&2 || true
  echo "--- log (end)" >&2
  tail -c 2000 "$work/$case.log" >&2 || true
  failures=$((failures + 1))
}

find_window() { xwininfo -root -tree 2> /dev/null | grep -F "\"$1\"" | awk '{ print $1 }' | head -n 1 || true; }
# x y width height of the window.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
# The window's top window: its window manager's frame, or itself.
top_window() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  for _ in $(seq 10); do
    parent=$(xwininfo -children -id "$window" | awk '/Parent window id:/ { print $4 }')
    [ -z "$parent" ] || [ "$((parent))" = "$((root))" ] && break
    window=$parent
  done
  echo "$window"
}

# Up to 1200 steps of a tenth of a second for each wait: a hang detector.
wait_for() {
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$game" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}
wait_gone() {
  for _ in $(seq 1200); do
    kill -0 "$1" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}
viewable() { xwininfo -id "$box" 2> /dev/null | grep -q "IsViewable"; }
# The keyboard's focus is the box (xdotool names the focused window).
focused() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$((box))" ]; }

for row in "${cases[@]}"; do
  read -r case manager screen kind answer <<< "$row"
  width=${screen%x*} height=${screen#*x}
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${screen}x24" 3> "$work/display" 2> /dev/null &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$work/display")"
  if [ "$manager" = openbox ]; then
    openbox > /dev/null 2>&1 &
    wm=$!
  fi
  "$probe" "$work/$case.log" "$kind" 2> "$work/$case.err" &
  game=$!
  box=""
  wait_for eval 'box=$(find_window Error); [ -n "$box" ]' || true
  if [ -n "$box" ]; then
    wait_for viewable || true
    # Let the window manager place the box.
    sleep 1
    read -r x y w h < <(geometry "$box")
    read -r fx fy fw fh < <(geometry "$(top_window "$box")")
    if [ -n "${QM_ERROR_BOX_SHOTS:-}" ] && command -v import > /dev/null; then
      import -window root "$QM_ERROR_BOX_SHOTS/error_box_$case.png" || true
    fi
    if [ "$fx" -lt 0 ] || [ "$fy" -lt 0 ] || [ $((fx + fw)) -gt "$width" ] || [ $((fy + fh)) -gt "$height" ]; then
      fail "the box ($w x $h at $x,$y; with its frame $fw x $fh at $fx,$fy) is not whole on the $screen screen"
    fi
    if ! wait_for focused; then
      fail "the box never took the keyboard (the focus is on $(xdotool getwindowfocus getwindowname 2> /dev/null))"
    fi
    window=$(find_window "Error box probe")
    if [ "$answer" != display ] && ! timeout 120 "$wm_ping" "$window" > /dev/null; then
      fail "the window did not answer its window manager's ping while the box waited"
    fi
    case $answer in
      display)
        kill -TERM "$xvfb"
        wait "$xvfb" 2> /dev/null || true
        xvfb="" wm=""
        ;;
      # OK: centred, 40 pixels above the bottom of the box.
      click) xdotool mousemove --sync $((x + w / 2)) $((y + h - 40)) click 1 ;;
      *) xdotool key "$answer" ;;
    esac
  elif [ "$answer" = display ]; then
    fail "no box came"
  elif ! grep -qF "[Assert][Error]" "$work/$case.err"; then
    fail "neither a box nor the report on stderr"
  fi
  if ! wait_gone "$game"; then
    fail "the program still runs after $answer"
    kill -KILL "$game"
  fi
  set +e
  wait "$game"
  status=$?
  set -e
  game=""
  [ "$status" = 1 ] || fail "ended with $status, not 1"
  # The box answered is a box shown; the one whose display went says so.
  if [ "$answer" = display ] || [ -z "$box" ]; then
    grep -qF "The error box could not be shown" "$work/$case.err" || fail "stderr does not say the box failed"
  elif grep -qF "The error box could not be shown" "$work/$case.err"; then
    fail "the box was answered, but stderr says it failed"
  fi
  line=$(tr -d '\r' < "$work/$case.log" | tail -n 1)
  [ "$line" = "$last_line" ] || fail "the log's last line is \"${line:0:200}\""
  if [ -n "$wm" ]; then
    kill -TERM "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null || true
    wm=""
  fi
  if [ -n "$xvfb" ]; then
    kill -TERM "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null || true
    xvfb=""
  fi
  rm -f "$work/display"
done
[ "$failures" = 0 ] || exit 1
echo "reports of every shape on 1024 x 768 and 800 x 600, with and without a window manager: the box whole on the screen, with the keyboard, answered by OK, Return and Escape; a display lost under the box; status 1 and the last line each time"
