#!/usr/bin/env bash
# The game's idle screen and start-up memory beside a bare window (peers in
# one run, on one Xvfb): the game (windowed 1024 x 768, or full screen with
# --fullscreen) and bench/peers/BareWindow.cpp run side by side; after a few
# seconds of start-up, each one's CPU time over the sampling period (from
# /proc, all threads) gives its share of one core, and /proc/<pid>/status its
# peak and current resident memory and thread count. Rounds are repeated and
# the medians printed.
#
#     bench/StartupFigures.sh [--fullscreen] [--rounds N] [--seconds S] [build folder]
#
# The build folder (default build/release) holds app/quillmoor, the Data
# folder the content tool made and bench/bare_window.
set -euo pipefail

fullscreen=0
rounds=3
seconds=20
settle=8
build=build/release
while [ $# -gt 0 ]; do
    case "$1" in
    --fullscreen) fullscreen=1 ;;
    --rounds) rounds=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --settle) settle=$2; shift ;;
    *) build=$1 ;;
    esac
    shift
done
build=$(cd "$build" && pwd)
[ -x "$build/app/quillmoor" ] && [ -x "$build/bench/bare_window" ] && [ -d "$build/Data" ] || {
    echo "StartupFigures: $build needs app/quillmoor, bench/bare_window and Data" >&2
    exit 1
}

pids=()
work=$(mktemp -d)
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ticks() { # utime + stime of a process, in clock ticks
    sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}
status() { # a field of /proc/<pid>/status, without its unit
    awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}
median() {
    sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

hz=$(getconf CLK_TCK)
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display

for round in $(seq "$rounds"); do
    mkdir -p "$work/user$round"
    if [ "$fullscreen" = 1 ]; then unset QUILLMOOR_WINDOWED; else export QUILLMOOR_WINDOWED=1; fi
    (cd "$build" && QUILLMOOR_USER_DIR="$work/user$round" exec app/quillmoor >"$work/game$round.log" 2>&1) &
    game=$!
    "$build/bench/bare_window" >"$work/peer$round.log" 2>&1 &
    peer=$!
    pids+=("$game" "$peer")
    sleep "$settle"
    for who in game peer; do
        pid=${!who}
        [ -d "/proc/$pid" ] || { echo "StartupFigures: the $who stopped (see $work)" >&2; cat "$work/$who$round.log" >&2; exit 1; }
        eval "${who}_start=$(ticks "$pid")"
    done
    sleep "$seconds"
    for who in game peer; do
        pid=${!who}
        start_var=${who}_start
        cpu=$(awk -v a="${!start_var}" -v b="$(ticks "$pid")" -v hz="$hz" -v s="$seconds" \
            'BEGIN {printf "%.1f", (b - a) / hz / s * 100}')
        echo "$round $who $cpu $(status "$pid" VmHWM) $(status "$pid" VmRSS) $(status "$pid" RssAnon) $(status "$pid" Threads)" >>"$work/figures"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds of ${seconds} s after ${settle} s; $( [ "$fullscreen" = 1 ] && echo "full screen 1280 x 1024" || echo "windowed 1024 x 768")"
printf '%-6s %12s %14s %12s %14s %8s\n' who "cpu % core" "peak RSS MB" "RSS MB" "anon RSS MB" threads
for who in game peer; do
    col() { awk -v w="$who" -v c="$1" '$2 == w {print $c}' "$work/figures" | median; }
    printf '%-6s %12s %14.1f %12.1f %14.1f %8s\n' "$who" "$(col 3)" "$(echo "$(col 4) / 1024" | bc -l)" \
        "$(echo "$(col 5) / 1024" | bc -l)" "$(echo "$(col 6) / 1024" | bc -l)" "$(col 7)"
done
game_hwm=$(awk '$2 == "game" {print $4}' "$work/figures" | median)
peer_hwm=$(awk '$2 == "peer" {print $4}' "$work/figures" | median)
echo "peak RSS game / peer: $(echo "scale=3; $game_hwm / $peer_hwm" | bc -l)"
