#!/bin/bash
# The players' table at more frame rates and reaction delays than the
# campaign tests play: each level with each player at each frame rate (no
# delay) and, at 64 frames a second, at each delay; prints a table, a row per
# level and player, a column per run: "W4" won keeping 4 cows, "L" lost.
#
#   tests/sim/campaign/play_table.sh <campaign_tests> [level...]
#
# Run from the top of the checkout, with a build that has the tests and its
# content (a release build with -DQM_BUILD_TESTS=ON plays a level in a second
# or two). The levels default to the story's and the challenges'; the lists
# come from the environment:
#   QM_TABLE_PLAYERS  players (play folders; "idle" for none)   default below
#   QM_TABLE_RATES    frame rates a second                      30 40 48 60 90 144
#   QM_TABLE_DELAYS   reaction delays in seconds, at 64 fps       0 3 5 10
#   QM_JOBS           plays at a time                            3
set -euo pipefail

tests=${1:?usage: play_table.sh <campaign_tests> [level...]}
shift
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(L01 L02 L03 L04 L05 C01 C02)
read -r -a players <<<"${QM_TABLE_PLAYERS:-cheapest greedy thoughtless sensible careful}"
read -r -a rates <<<"${QM_TABLE_RATES:-30 40 48 60 90 144}"
read -r -a delays <<<"${QM_TABLE_DELAYS:-0 3 5 10}"
jobs=${QM_JOBS:-3}
export QM_TEST_DATA=${QM_TEST_DATA:-$PWD/tests/data}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One play a line: level, player, frame rate, delay.
for level in "${levels[@]}"; do
  for player in "${players[@]}"; do
    for rate in "${rates[@]}"; do echo "$level $player $rate 0"; done
    for delay in "${delays[@]}"; do echo "$level $player 64 $delay"; done
  done
done | sort -u >"$work/plays"

play() {
  local level=$1 player=$2 rate=$3 delay=$4
  local out
  if [ "$player" = idle ]; then
    out=$(QM_PLAY_LEVEL=$level QM_PLAY_IDLE=1 QM_PLAY_STEP=$rate QM_PLAY_DELAY=$delay "$tests" \
      --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PlayOneLevel' 2>&1 || true)
  else
    out=$(QM_PLAY_LEVEL=$level QM_PLAY_PLAYER=$player QM_PLAY_STEP=$rate QM_PLAY_DELAY=$delay "$tests" \
      --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PlayOneLevel' 2>&1 || true)
  fi
  local line
  line=$(grep -E "^$level .*: (won|lost), " <<<"$out" | head -1 || true)
  local result="?"
  if [[ $line =~ :\ won,\ ([0-9]+)\ cows ]]; then
    result="W${BASH_REMATCH[1]}"
  elif [[ $line =~ :\ lost, ]]; then
    result="L"
  fi
  echo "$level $player $rate $delay $result"
}
export -f play
export tests

xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ <"$work/plays" >"$work/results"

# The table.
header="level player"
for rate in "${rates[@]}"; do header+=" ${rate}fps"; done
for delay in "${delays[@]}"; do header+=" ${delay}s"; done
{
  echo "$header"
  for level in "${levels[@]}"; do
    for player in "${players[@]}"; do
      row="$level $player"
      for rate in "${rates[@]}"; do
        row+=" $(awk -v l="$level" -v p="$player" -v r="$rate" '$1==l && $2==p && $3==r && $4==0 {print $5}' "$work/results")"
      done
      for delay in "${delays[@]}"; do
        row+=" $(awk -v l="$level" -v p="$player" -v d="$delay" '$1==l && $2==p && $3==64 && $4==d {print $5}' "$work/results")"
      done
      echo "$row"
    done
  done
} | column -t
