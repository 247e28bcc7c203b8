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
#     bench/StartupFigures.sh --screen L01..L05|C01|C02|startup [--rounds N]
#                             [--core C] [build folder]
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
# A level's name measures times instead, through the window: the profile made
# as for "menu" has every level opened (bench/unlock_levels, the game's own
# save writer), and each round starts the game, opens Levels and clicks the
# level's row, then pauses the level and clicks Restart (the reload the
# results' Retry makes too). The rows are found on the screen: the spots of a
# column across them where the same run of colours starts once a level (the
# rows are alike, the list's background is not), in the list's order (the
# story's levels, then the challenges'); and the log must name the level's
# own script ("Compiling" and the name of its script project) after the
# click, and again after Restart, or the round fails. Each time runs from the click's release to the
# moment the level's first screen shows (bench/screen_watch sees every one of
# its spots, below, in its colour); beside it, the bare window's time from its
# start to its first frame (its colour seen), the floor. A first round, not
# counted, finds the spots: a grid over the window, kept where the level's
# first screen holds still for two seconds. "startup" times the same way the
# game's start, with the profile made, to its main menu on screen (the spots
# where the menu differs from the empty screen before the start), and gives
# beside it the game's CPU time (all its threads) when the menu was seen. The
# game runs on core C (default 6; a list such as 5,6 gives it several, as
# taskset takes it), windowed; --rounds defaults to 5 here and medians are
# printed, with the least and greatest load time.
#
# The game inherits the environment: ALSOFT_DRIVERS=null, say, gives it a
# sound device (OpenAL's silent one) on a machine without one.
#
# The build folder (default build/release) holds app/quillmoor, the Data
# folder the content tool made, bench/bare_window, bench/screen_watch and
# bench/unlock_levels.
set -euo pipefail

screen=start
fullscreen=0
rounds=
core=6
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
    --core) core=$2; shift ;;
    *) build=$1 ;;
    esac
    shift
done
timing=0
case "$screen" in
start | menu | level) ;;
L0[1-5] | C0[12] | startup) timing=1 ;;
*) echo "StartupFigures: --screen is start, menu, level, startup or a level's name (L01..L05, C01, C02)" >&2; exit 1 ;;
esac
[ -n "$rounds" ] || rounds=$([ "$timing" = 1 ] && echo 5 || echo 3)
build=$(cd "$build" && pwd)
[ -x "$build/app/quillmoor" ] && [ -x "$build/bench/bare_window" ] && [ -d "$build/Data" ] || {
    echo "StartupFigures: $build needs app/quillmoor, bench/bare_window and Data" >&2
    exit 1
}
if [ "$timing" = 1 ] && ! { [ -x "$build/bench/screen_watch" ] && [ -x "$build/bench/unlock_levels" ]; }; then
    echo "StartupFigures: $build needs bench/screen_watch and bench/unlock_levels" >&2
    exit 1
fi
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
    local pin=()
    [ "$timing" = 1 ] && pin=(taskset -c "$core")
    (cd "$build" && QUILLMOOR_USER_DIR="$1" exec "${pin[@]}" app/quillmoor >"$2" 2>&1) &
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

if [ "$timing" = 1 ]; then
    # Every level opened in the profile, by the game's own save writer.
    (cd "$build" && bench/unlock_levels "$work"/profile/Saves/*.pvkvunsave Data/Levels/L01/L01.tvklevel \
        Data/Levels/L02/L02.tvklevel Data/Levels/L03/L03.tvklevel Data/Levels/L04/L04.tvklevel \
        Data/Levels/L05/L05.tvklevel Data/Levels/C01/C01.tvklevel Data/Levels/C02/C02.tvklevel) ||
        fail "the profile's levels were not opened"
    # The levels in the order of Levels' rows, and the level's place among
    # them; its script project's name, which the log gives as it compiles.
    levels=(L01 L02 L03 L04 L05 C01 C02)
    place=
    for i in "${!levels[@]}"; do [ "${levels[$i]}" = "$screen" ] && place=$i; done
    if [ "$screen" != startup ]; then
        program=$(awk '$1 == "Name" {print $2; exit}' "$build/Data/Levels/$screen/$screen.pvkproj")
        [ -n "$program" ] || fail "Data/Levels/$screen/$screen.pvkproj names no script project"
        compiled="Compiling $program"
    fi
    grid=() # the spots looked at: 12 x 9 over the window (at the screen's top left)
    for y in $(seq 30 82 700); do for x in $(seq 30 85 1000); do grid+=("$x" "$y"); done; done
    colours() { # the grid's colours, one a line
        "$build/bench/screen_watch" pixel "${grid[@]}"
    }
    press() { # window, x, y: moves there and holds the button down
        xdotool mousemove --window "$1" 4 4 sleep 0.3 mousemove --window "$1" "$2" "$3" sleep 0.5 mousedown 1 sleep 0.3
    }
    # Releases the held button and waits for the spots: prints the seconds
    # from the release to the sight.
    release_and_watch() { # spots file
        local t0 seen
        # shellcheck disable=SC2046
        "$build/bench/screen_watch" wait 60 $(cat "$1") >"$work/seen" &
        local watch=$!
        sleep 0.2
        t0=$(date +%s%N)
        xdotool mouseup 1
        wait "$watch" || { echo "the level's screen did not show" >&2; return 1; }
        seen=$(cat "$work/seen")
        awk -v a="$t0" -v b="$seen" 'BEGIN {printf "%.3f\n", (b - a) / 1e9}'
    }
    # The spots of a screen: where the grid's colours hold for two seconds,
    # once most of them do (the level may still be loading or fading in).
    find_spots() { # spots file
        local a b c i
        a=$(colours); sleep 1; b=$(colours)
        for i in $(seq 30); do
            sleep 1
            c=$(colours)
            paste <(printf '%s %s\n' "${grid[@]}") <(echo "$a") <(echo "$b") <(echo "$c") |
                awk '$3 == $4 && $4 == $5 {print $1, $2, $3}' >"$1"
            [ "$(wc -l <"$1")" -ge 60 ] && return 0
            a=$b; b=$c
        done
        echo "the screen does not hold still" >&2
        return 1
    }
    # The level's row on Levels, found on the screen: down a column through
    # the rows' right part (where no name reaches), the first spot from which
    # the next 8 spots' colours (three of them different at least) repeat as
    # often as there are levels, and nowhere else, is the top of the first
    # row; the others follow in order.
    # Prints the y of the level's row (a little below its top).
    find_row() {
        local column=690 ys=() y
        for y in $(seq 0 767); do ys+=("$column" "$y"); done
        "$build/bench/screen_watch" pixel "${ys[@]}" |
            awk -v count="${#levels[@]}" -v place="$place" '
                { colour[NR - 1] = $1 }
                END {
                    for (y = 0; y + 8 < NR; y++) {
                        key = ""
                        for (i = 0; i < 8; i++) key = key colour[y + i] " "
                        tops[key] = tops[key] " " y; seen[key]++
                    }
                    for (y = 0; y + 8 < NR; y++) {
                        key = ""; kinds = 0; split("", kind)
                        for (i = 0; i < 8; i++) { key = key colour[y + i] " "; if (!(colour[y + i] in kind)) { kind[colour[y + i]] = 1; kinds++ } }
                        # A run of one or two colours (a plain or graded background) is no row.
                        if (kinds >= 3 && seen[key] == count) { split(tops[key], top, " "); print top[place + 1] + 12; exit 0 }
                    }
                    exit 1
                }'
    }
    open_level() { # window, user folder: Levels, then the level's row pressed
        local row
        wait_for_line "$2" "Screen MainMenuForm" 120 "$game" || return 1
        xdotool windowfocus "$1"
        sleep 1
        click "$1" 512 327
        wait_for_line "$2" "Screen LevelSelectForm" 30 "$game" || return 1
        # Away from the rows, which light up under the pointer.
        xdotool mousemove --window "$1" 4 4
        sleep 1.5
        row=$(find_row) || { echo "StartupFigures: Levels does not show ${#levels[@]} rows alike" >&2; return 1; }
        press "$1" 512 "$row"
    }
    count() { # user folder, text: its lines in the log
        grep -cF "$2" "$1/event.log" || true
    }
    wait_count() { # user folder, text, count: the text shows more often than that
        local i
        for i in $(seq 240); do
            [ "$(count "$1" "$2")" -gt "$3" ] && return 0
            sleep 0.25
        done
        echo "StartupFigures: no new \"$2\" in 60 s" >&2
        return 1
    }
    # The level that loaded is the one named: its script compiled once more
    # than before.
    wait_level() { # user folder, times compiled before
        wait_count "$1" "$compiled" "$2" && return 0
        echo "StartupFigures: the log does not show \"$compiled\"; the levels' scripts compiled: $(grep -o 'Compiling [A-Za-z0-9]*' "$1/event.log" | grep -vx 'Compiling Game' | tr '\n' ' ')" >&2
        return 1
    }
    # Escape closes a box the level shows first (a hint), or pauses: it is
    # pressed until the pause shows.
    pause_level() { # window, user folder: paused, Restart pressed
        local paused try i
        sleep 3
        paused=$(count "$2" "Screen PauseForm")
        for try in 1 2 3 4 5; do
            xdotool windowfocus "$1"
            xdotool key Escape
            for i in $(seq 12); do
                [ "$(count "$2" "Screen PauseForm")" -gt "$paused" ] && break 2
                sleep 0.25
            done
        done
        [ "$(count "$2" "Screen PauseForm")" -gt "$paused" ] || { echo "StartupFigures: Escape did not pause the level" >&2; return 1; }
        sleep 1
        press "$1" 512 458
    }
    # The start with the profile made, to the main menu on screen.
    startup_round() { # round, user folder, "find" or nothing
        if [ "${3:-}" = find ]; then
            colours >"$work/empty"
            start_game "$2" "$work/game$1.log"
            wait_for_line "$2" "Screen MainMenuForm" 120 "$game" || fail "no main menu" "$2/event.log" "$work/game$1.log"
            sleep 2
            find_spots "$work/spots.held" || fail "no spots for the main menu" "$2/event.log"
            # Only where the menu differs from the empty screen before it.
            awk 'NR == FNR {empty[$1 " " $2] = $3; next} empty[$1 " " $2] != $3' \
                <(paste -d' ' <(printf '%s %s\n' "${grid[@]}") "$work/empty") "$work/spots.held" >"$work/spots.load"
            [ -s "$work/spots.load" ] || fail "the main menu looks like the empty screen"
            return 0
        fi
        local t0 seen watch
        # shellcheck disable=SC2046
        "$build/bench/screen_watch" wait 60 $(cat "$work/spots.load") >"$work/seen" &
        watch=$!
        sleep 0.2
        t0=$(date +%s%N)
        start_game "$2" "$work/game$1.log"
        wait "$watch" || fail "round $1: no main menu" "$2/event.log" "$work/game$1.log"
        seen=$(cat "$work/seen")
        load=$(awk -v a="$t0" -v b="$seen" 'BEGIN {printf "%.3f\n", (b - a) / 1e9}')
        # The game's CPU time by then, all its threads (to the clock tick).
        cpu=$(awk -v t="$(ticks "$game")" -v hz="$hz" 'BEGIN {printf "%.2f\n", t / hz}')
        retry=-
    }
    # The level's row clicked, then Restart from the pause.
    level_round() { # round, user folder, "find" or nothing
        local user=$2 window
        cpu=-
        start_game "$user" "$work/game$1.log"
        window=$(window_of "$game") || fail "no window" "$user/event.log" "$work/game$1.log"
        open_level "$window" "$user" || fail "no level row (round $1)" "$user/event.log" "$work/game$1.log"
        if [ "${3:-}" = find ]; then
            xdotool mouseup 1
            wait_level "$user" 0 || fail "the level did not load" "$user/event.log" "$work/game$1.log"
            sleep 3
            find_spots "$work/spots.load" || fail "no spots for the level's screen" "$user/event.log"
            pause_level "$window" "$user" || fail "no pause" "$user/event.log" "$work/game$1.log"
            xdotool mouseup 1
            wait_level "$user" 1 || fail "the level did not restart" "$user/event.log" "$work/game$1.log"
            sleep 3
            find_spots "$work/spots.retry" || fail "no spots for the restarted level's screen" "$user/event.log"
        else
            load=$(release_and_watch "$work/spots.load") || fail "round $1: no level" "$user/event.log" "$work/game$1.log"
            wait_level "$user" 0 || fail "round $1: another level loaded" "$user/event.log"
            pause_level "$window" "$user" || fail "round $1: no pause" "$user/event.log" "$work/game$1.log"
            retry=$(release_and_watch "$work/spots.retry") || fail "round $1: no restarted level" "$user/event.log" "$work/game$1.log"
            wait_level "$user" 1 || fail "round $1: another level restarted" "$user/event.log"
        fi
    }
    one_round() { # round, "find" or nothing
        local user="$work/user$1"
        cp -r "$work/profile" "$user"
        if [ "$screen" = startup ]; then
            startup_round "$1" "$user" "${2:-}"
        else
            level_round "$1" "$user" "${2:-}"
        fi
        stop "$game"
        # The bare window on the same core: its start to its first frame.
        local t0 seen peer
        taskset -c "$core" "$build/bench/screen_watch" wait 30 512 384 3366CC >"$work/seen" &
        local watch=$!
        sleep 0.2
        t0=$(date +%s%N)
        taskset -c "$core" "$build/bench/bare_window" 0 3366CC >"$work/peer$1.log" 2>&1 &
        peer=$!
        pids+=("$peer")
        wait "$watch" || fail "the bare window showed nothing" "$work/peer$1.log"
        seen=$(cat "$work/seen")
        bare=$(awk -v a="$t0" -v b="$seen" 'BEGIN {printf "%.3f\n", (b - a) / 1e9}')
        stop "$peer"
    }
    one_round 0 find
    if [ "$screen" = startup ]; then
        echo "spots: $(wc -l <"$work/spots.load") on the main menu" >&2
    else
        echo "spots: $(wc -l <"$work/spots.load") on the level's screen, $(wc -l <"$work/spots.retry") on the restarted one" >&2
    fi
    for round in $(seq "$rounds"); do
        one_round "$round"
        echo "$round $load $retry $bare $cpu" | tee -a "$work/times" >&2
    done
    echo "load: $(cut -d' ' -f1-3 /proc/loadavg); level $screen; $rounds rounds; the game on core $core, windowed 1024 x 768; seconds, medians"
    printf '%-8s %10s %10s %14s %10s\n' level "load" "retry" "bare window" "game cpu"
    retries=-
    cpus=-
    [ "$screen" = startup ] || retries=$(awk '{print $3}' "$work/times" | median)
    [ "$screen" != startup ] || cpus=$(awk '{print $5}' "$work/times" | median)
    printf '%-8s %10s %10s %14s %10s\n' "$screen" "$(awk '{print $2}' "$work/times" | median)" \
        "$retries" "$(awk '{print $4}' "$work/times" | median)" "$cpus"
    echo "load time: least $(awk '{print $2}' "$work/times" | sort -n | head -1), greatest $(awk '{print $2}' "$work/times" | sort -n | tail -1)"
    exit 0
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
