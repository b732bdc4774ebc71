#!/usr/bin/env bash
# Prints what the game does in a fixed set of scripted games, with the state
# after every step, so that two builds can be compared line for line:
#   scripts/transcript.sh BUILD_DIR > FILE
# BUILD_DIR holds App/duochess and tests/soak/duochess-soak. Each game runs
# headless with a preferences file of its own, printed at its end, and the
# game's exported PGN. scripts/same-play.sh compares two commits with it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: scripts/transcript.sh BUILD_DIR}" && pwd)
game="$build/App/duochess"
soak="$build/tests/soak/duochess-soak"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

number=0
while IFS= read -r line; do
  case "$line" in '' | '#'*) continue ;; esac
  number=$((number + 1))
  record=()
  steps=$line
  quiet=no
  if [[ "$steps" == quiet\ * ]]; then
    quiet=yes
    steps=${steps#quiet }
  fi
  if [[ "$line" == record\ * ]]; then
    text=${line#record }
    record=(--record "${text%% | *}")
    steps=${text#* | }
  fi
  # The state after every step, and the PGN the game would export at its end.
  if [ $quiet = yes ]; then
    script=$(printf '%s' "$steps" | sed 's/\(wait [0-9.]*\)/\1; dump/g')
  else
    script=$(printf '%s' "$steps" | sed 's/; */; dump; /g')
  fi
  script="$script; dump"
  rm -f "$work/prefs.json" "$work/game.pgn"
  echo "== game $number: $line"
  status=0
  "$game" --headless --prefs "$work/prefs.json" "${record[@]}" --script "$script" 2>&1 || status=$?
  echo "exit $status"
  if "$game" --headless --prefs "$work/prefs.json" --script "scene Chess; export $work/game.pgn" > /dev/null 2>&1; then
    echo "-- the game continued, exported"
    grep -v '^\[Date ' "$work/game.pgn" || true
  fi
  echo "-- preferences"
  cat "$work/prefs.json" 2>/dev/null || echo "(none)"
  echo
done < "$here/tests/e2e/transcript/games.txt"

echo "== soak"
"$soak" --games 40 --seed 7 | tail -n 2
"$soak" --games 40 --seed 12345 | tail -n 2
