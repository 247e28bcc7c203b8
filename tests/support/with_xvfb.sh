#!/usr/bin/env bash
# Runs a command on a private Xvfb, as `xvfb-run -a` would, but with a display
# the server picks itself (-displayfd): tests started side by side never race
# for the same display number.
#
#     with_xvfb.sh [-s "server arguments"] command [arguments]
#
# The command's status is this script's; the server goes with it, also when
# this script is ended by a signal.
set -u
server=(-screen 0 1280x1024x24)
if [ "${1:-}" = -s ]; then
  read -r -a server <<< "$2"
  shift 2
fi
dir=$(mktemp -d)
xvfb="" child=""
finish() {
  [ -n "$child" ] && kill -TERM "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

Xvfb -displayfd 3 -nolisten tcp -noreset "${server[@]}" 3> "$dir/display" 2> "$dir/server.log" &
xvfb=$!
# Up to five minutes: a server that starts at all does so in seconds, however
# loaded the machine.
for _ in $(seq 3000); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$dir/display" ]; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
"$@" &
child=$!
wait "$child"
status=$?
child=""
exit "$status"
