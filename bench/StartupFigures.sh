#!/usr/bin/env bash
# The game's idle CPU and its memory beside a bare window (peers in one run,
# on one Xvfb): the game (windowed 1024 x 768, or full screen with
# --fullscreen) and bench/peers/BareWindow.cpp run side by side; once the game
# shows the screen asked for, each one's CPU time over the sampling period
# (from /proc, all threads) gives its share of one core, and
# /proc/<pid>/status its peak and current resident memory and thread count.
# Rounds are repeated and the medians printed.
#
#     bench/StartupFigures.sh [--screen start|menu|level] [--fullscreen]
#                             [--rounds N] [--seconds S] [--settle S] [build folder]
#
# The screens:
#   start  the screen after start-up, sampled a fixed time (--settle) after
#          the start (the default);
#   menu   the main menu: a profile is made beforehand in a temporary user
#          folder (the name typed into the first start's name box), so each
#          round starts straight into the menu; sampled --settle seconds after
#          the game logs it;
#   level  the first level of the story: from the main menu, Play is clicked
#          (xdotool); sampled --settle seconds after the log shows the level's
#          script compiled (give it the time the level takes to load).
# The game is driven only through its own screens; its log (event.log in the
# user folder) tells when a screen is up.
#
# The build folder (default build/release) holds app/quillmoor, the Data
# folder the content tool made and bench/bare_window.
set -euo pipefail

screen=start
fullscreen=0
rounds=3
seconds=20
settle=8
build=build/release
while [ $# -gt 0 ]; do
    case "$1" in
    --screen) screen=$2; shift ;;
    --fullscreen) fullscreen=1 ;;
    --rounds) rounds=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --settle) settle=$2; shift ;;
    *) build=$1 ;;
    esac
    shift
done
case "$screen" in
start | menu | level) ;;
*) echo "StartupFigures: --screen is start, menu or level" >&2; exit 1 ;;
esac
build=$(cd "$build" && pwd)
[ -x "$build/app/quillmoor" ] && [ -x "$build/bench/bare_window" ] && [ -d "$build/Data" ] || {
    echo "StartupFigures: $build needs app/quillmoor, bench/bare_window and Data" >&2
    exit 1
}
if [ "$screen" != start ] && ! command -v xdotool >/dev/null; then
    echo "StartupFigures: --screen $screen needs xdotool" >&2
    exit 1
fi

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
fail() { # message, logs: the last lines of each log that exists
    echo "StartupFigures: $1" >&2
    local log
    for log in "${@:2}"; do
        [ -s "$log" ] || continue
        echo "--- the last lines of $log:" >&2
        tail -20 "$log" >&2
    done
    exit 1
}
start_game() { # user folder, output file; sets game
    if [ "$fullscreen" = 1 ]; then unset QUILLMOOR_WINDOWED; else export QUILLMOOR_WINDOWED=1; fi
    (cd "$build" && QUILLMOOR_USER_DIR="$1" exec app/quillmoor >"$2" 2>&1) &
    game=$!
    pids+=("$game")
}
wait_for_line() { # user folder, text, seconds, pid: the text shows in the game's log
    local i
    for i in $(seq $(($3 * 4))); do
        grep -qF "$2" "$1/event.log" 2>/dev/null && return 0
        [ -d "/proc/$4" ] || { echo "StartupFigures: the game ended before \"$2\"" >&2; return 1; }
        sleep 0.25
    done
    echo "StartupFigures: no \"$2\" after $3 s" >&2
    return 1
}
window_of() { # pid: the game's window, once it shows
    local i window
    for i in $(seq 120); do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.25
    done
    return 1
}
click() { # window, x, y in the window
    # The pointer leaves the spot and comes back before the press, so that the
    # game sees it move onto the button whatever a lost press left behind;
    # pressed and released frames apart: a slow frame would take both at once.
    xdotool mousemove --window "$1" 4 4 sleep 0.3 mousemove --window "$1" "$2" "$3" sleep 0.5 \
        mousedown 1 sleep 0.5 mouseup 1
}
stop() { # pid
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

hz=$(getconf CLK_TCK)
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display

# The profile the menu and the level start with: the first start asks for a
# name.
if [ "$screen" != start ]; then
    mkdir -p "$work/profile"
    start_game "$work/profile" "$work/profile.out"
    wait_for_line "$work/profile" "Screen VunInputBox" 120 "$game" || fail "no name box" "$work/profile/event.log" "$work/profile.out"
    window=$(window_of "$game") || fail "no window" "$work/profile/event.log" "$work/profile.out"
    xdotool windowfocus "$window"
    sleep 1
    # The name box's field, the name, its Ok button.
    click "$window" 512 386
    xdotool type --delay 50 "Bench"
    click "$window" 400 455
    wait_for_line "$work/profile" "Screen MainMenuForm" 60 "$game" || fail "the name was not taken" "$work/profile/event.log" "$work/profile.out"
    stop "$game"
    rm -f "$work/profile/event.log"
fi

for round in $(seq "$rounds"); do
    user="$work/user$round"
    if [ "$screen" = start ]; then mkdir -p "$user"; else cp -r "$work/profile" "$user"; fi
    start_game "$user" "$work/game$round.log"
    "$build/bench/bare_window" >"$work/peer$round.log" 2>&1 &
    peer=$!
    pids+=("$peer")
    # The game runs only while its window has the keyboard focus (the peer's
    # window, over it, would take it from the pointer): given to it at once.
    window=$(window_of "$game") || fail "no window" "$user/event.log" "$work/game$round.log"
    sleep 1
    xdotool windowfocus "$window"
    case "$screen" in
    menu)
        wait_for_line "$user" "Screen MainMenuForm" 120 "$game" || fail "no main menu (round $round)" "$user/event.log" "$work/game$round.log"
        ;;
    level)
        wait_for_line "$user" "Screen MainMenuForm" 120 "$game" || fail "no main menu (round $round)" "$user/event.log" "$work/game$round.log"
        # The menu's Play button (its place in the 1024 x 768 layout). The
        # peer's window, shown meanwhile, may have taken the focus and with it
        # the click: the focus goes back to the game before each try. The
        # level's script is compiled as it loads (well within a second); the
        # level plays once loaded.
        loaded=0
        for try in 1 2 3; do
            xdotool windowfocus "$window"
            sleep 1
            click "$window" 512 270
            if wait_for_line "$user" "Compiling Level" 30 "$game"; then loaded=1; break; fi
        done
        [ "$loaded" = 1 ] || fail "the level did not load (round $round)" "$user/event.log" "$work/game$round.log"
        ;;
    esac
    sleep "$settle"
    for who in game peer; do
        pid=${!who}
        [ -d "/proc/$pid" ] || fail "the $who stopped" "$work/$who$round.log" \
            "$([ "$who" = game ] && echo "$user/event.log")"
        eval "${who}_start=$(ticks "$pid")"
    done
    sleep "$seconds"
    for who in game peer; do
        pid=${!who}
        start_var=${who}_start
        cpu=$(awk -v a="${!start_var}" -v b="$(ticks "$pid")" -v hz="$hz" -v s="$seconds" \
            'BEGIN {printf "%.1f", (b - a) / hz / s * 100}')
        echo "$round $who $cpu $(status "$pid" VmHWM) $(status "$pid" VmRSS) $(status "$pid" RssAnon) $(status "$pid" Threads)" >>"$work/figures"
        stop "$pid"
    done
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); screen: $screen; $rounds rounds of ${seconds} s, ${settle} s after the screen showed; $( [ "$fullscreen" = 1 ] && echo "full screen 1280 x 1024" || echo "windowed 1024 x 768")"
printf '%-6s %12s %14s %12s %14s %8s\n' who "cpu % core" "peak RSS MB" "RSS MB" "anon RSS MB" threads
for who in game peer; do
    col() { awk -v w="$who" -v c="$1" '$2 == w {print $c}' "$work/figures" | median; }
    printf '%-6s %12s %14.1f %12.1f %14.1f %8s\n' "$who" "$(col 3)" "$(echo "$(col 4) / 1024" | bc -l)" \
        "$(echo "$(col 5) / 1024" | bc -l)" "$(echo "$(col 6) / 1024" | bc -l)" "$(col 7)"
done
game_hwm=$(awk '$2 == "game" {print $4}' "$work/figures" | median)
peer_hwm=$(awk '$2 == "peer" {print $4}' "$work/figures" | median)
echo "peak RSS game / peer: $(echo "scale=3; $game_hwm / $peer_hwm" | bc -l)"
