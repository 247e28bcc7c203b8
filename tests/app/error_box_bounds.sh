#!/usr/bin/env bash
# The error box of a failed check on a 1024 x 768 display under a window
# manager (openbox), for reports of every shape (error_box_probe):
#   wide   one line of 64 KiB,
#   tall   3,000 lines,
#   gone   a short one whose display goes away while its box waits.
# A box that comes fits on the screen with its OK, which ends the program,
# and the program's window answers its window manager's ping meanwhile; a
# box that cannot come leaves the report on stderr. Either way the program
# ends with 1 and the log's last line says so; it never hangs (the waits
# below only catch a hang: each step waits for what it expects, not a clock).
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
xvfb="" game=""
finish() {
  [ -n "$game" ] && kill -KILL "$game" 2> /dev/null
  [ -n "$xvfb" ] && kill -TERM "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ALSOFT_DRIVERS=null
width=1024 height=768
last_line="[System][Error] Application ended by a failed check (exit code 1)"
failures=0

fail() {
  echo "$case: $*" >&2
  echo "--- stderr (start)" >&2
  head -c 2000 "$work/$case.err" >&2 || true
  echo "--- log (end)" >&2
  tail -c 2000 "$work/$case.log" >&2 || true
  failures=$((failures + 1))
}

find_window() { xwininfo -root -tree 2> /dev/null | grep -F "\"$1\"" | awk '{ print $1 }' | head -n 1 || true; }

# Up to 1200 steps of a tenth of a second for each wait: a hang detector.
wait_gone() {
  for _ in $(seq 1200); do
    kill -0 "$1" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}

for case in wide tall gone; do
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 ${width}x${height}x24 3> "$work/display" 2> /dev/null &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$work/display")"
  openbox > /dev/null 2>&1 &
  kind=$case
  [ "$case" = gone ] && kind=plain
  "$probe" "$work/$case.log" "$kind" 2> "$work/$case.err" &
  game=$!
  box=""
  for _ in $(seq 1200); do
    box=$(find_window Error)
    [ -n "$box" ] && break
    kill -0 "$game" 2> /dev/null || break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    # Let the window manager place the box.
    sleep 1
    read -r x y w h < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    if [ -n "${QM_ERROR_BOX_SHOTS:-}" ] && command -v import > /dev/null; then
      import -window root "$QM_ERROR_BOX_SHOTS/error_box_$case.png" || true
    fi
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt $width ] || [ $((y + h)) -gt $height ]; then
      fail "the box ($w x $h at $x,$y) does not fit the ${width} x ${height} screen"
    fi
    window=$(find_window "Error box probe")
    if [ "$case" != gone ] && ! timeout 120 "$wm_ping" "$window" > /dev/null; then
      fail "the window did not answer its window manager's ping while the box waited"
    fi
    if [ "$case" = gone ]; then
      kill -TERM "$xvfb"
      wait "$xvfb" 2> /dev/null || true
      xvfb=""
    else
      # OK: centred, 40 pixels above the bottom of the box.
      xdotool mousemove --sync $((x + w / 2)) $((y + h - 40)) click 1
    fi
  elif [ "$case" = gone ]; then
    fail "no box came"
  elif ! grep -qF "[Assert][Error]" "$work/$case.err"; then
    fail "neither a box nor the report on stderr"
  fi
  if ! wait_gone "$game"; then
    fail "the program still runs"
    kill -KILL "$game"
  fi
  set +e
  wait "$game"
  status=$?
  set -e
  game=""
  [ "$status" = 1 ] || fail "ended with $status, not 1"
  # The box answered is a box shown; the one whose display went says so.
  if [ "$case" = gone ] || [ -z "$box" ]; then
    grep -qF "The error box could not be shown" "$work/$case.err" || fail "stderr does not say the box failed"
  elif grep -qF "The error box could not be shown" "$work/$case.err"; then
    fail "the box was answered, but stderr says it failed"
  fi
  line=$(tr -d '\r' < "$work/$case.log" | tail -n 1)
  [ "$line" = "$last_line" ] || fail "the log's last line is \"$line\""
  if [ -n "$xvfb" ]; then
    kill -TERM "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null || true
    xvfb=""
  fi
  rm -f "$work/display"
done
[ "$failures" = 0 ] || exit 1
echo "wide and tall reports, and a display lost under the box: status 1 and the last line each time"
