#!/usr/bin/env bash
# Starts the built game in a window on a virtual display, waits for the end of
# its start-up ("Application Started OK" in its event.log), then asks it to
# quit as the window manager or the system would (SIGTERM, which SDL turns
# into a quit request). The game must end with -1 and without its shutdown.
# Then, on a copy of Data whose parameters have one byte changed, the master
# file check must end the start-up with -1 and a message naming the file.
#
#     run_under_xvfb.sh <quillmoor> <folder holding Data>
set -euo pipefail
program=$(realpath "$1")
cd "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QUILLMOOR_USER_DIR="$work/user"
export QUILLMOOR_WINDOWED=1
export ALSOFT_DRIVERS=null
# A quit with -1 leaves the game in memory on purpose (it is not destroyed).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$QUILLMOOR_USER_DIR"

xvfb-run -a sh -c '"$1" & echo $! > "$2/pid"; wait $!; echo $? > "$2/rc"' run "$program" "$work" \
  > "$work/output" 2>&1 &
runner=$!

log="$QUILLMOOR_USER_DIR/event.log"
for _ in $(seq 600); do
  if [ -f "$log" ] && grep -q "Application Started OK" "$log"; then
    break
  fi
  if ! kill -0 "$runner" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if ! grep -q "Application Started OK" "$log" 2>/dev/null; then
  echo "the game did not start" >&2
  cat "$work/output" >&2 || true
  [ -f "$log" ] && cat "$log" >&2
  [ -f "$work/pid" ] && kill -TERM "$(cat "$work/pid")" 2>/dev/null || true
  wait "$runner" || true
  exit 1
fi

kill -TERM "$(cat "$work/pid")"
wait "$runner" || true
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

# One byte of the parameters changed (the same length: only the CRC differs).
mkdir -p "$work/corrupted"
cp -r Data "$work/corrupted/Data"
sed -i 's/BarneyX 975/BarneyX 985/' "$work/corrupted/Data/Params.tvkgameparams"
rm -f "$QUILLMOOR_USER_DIR/event.log"
set +e
(cd "$work/corrupted" && QUILLMOOR_HEADLESS=1 timeout 120 xvfb-run -a "$program") > "$work/corrupted.out" 2>&1
rc=$?
set -e
if [ "$rc" != 255 ]; then
  echo "the game on corrupted data ended with $rc, not -1" >&2
  cat "$work/corrupted.out" >&2
  exit 1
fi
if ! grep -q "Params.tvkgameparams" "$work/corrupted.out"; then
  echo "the game on corrupted data did not name the file" >&2
  cat "$work/corrupted.out" >&2
  exit 1
fi
echo "started and quit with -1; corrupted parameters end the start-up with -1"
