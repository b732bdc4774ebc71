#!/usr/bin/env bash
# Random play over many seeds: runs duochess-soak with GAMES games for each of
# SEEDS seeds (FIRST, FIRST + 1, ...), several at a time, and ends with one
# line per seed that failed and a summary. Exits 1 when any seed failed.
#
#   scripts/soak.sh [--first FIRST] [--jobs JOBS] [--program PATH] SEEDS GAMES
#
# Without --program it builds duochess-soak in build-test-release/ (as ./test
# does) and runs that one.
set -euo pipefail
cd "$(dirname "$0")/.."

first=1
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
program=
while [ $# -gt 0 ]; do
  case "$1" in
    --first) first=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: scripts/soak.sh [--first FIRST] [--jobs JOBS] [--program PATH] SEEDS GAMES" >&2
  exit 2
fi
seeds=$1
games=$2
for number in "$first" "$jobs" "$seeds" "$games"; do
  case "$number" in
    ''|*[!0-9]*) echo "soak.sh: $number is not a whole number" >&2; exit 2 ;;
  esac
done

if [ -z "$program" ]; then
  dir=build-test-release
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DDUOCHESS_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$dir.configure.log" 2>&1 ||
      { cat "$dir.configure.log"; exit 1; }
  fi
  cmake --build "$dir" -j "$jobs" --target duochess-soak > /dev/null
  program=$dir/tests/soak/duochess-soak
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$(date +%s)
# Each seed writes its own log; a seed whose program stops on a signal fails
# like one that counts failures.
# shellcheck disable=SC2016 # the inner shell expands its own arguments
seq "$first" $((first + seeds - 1)) |
  xargs -P "$jobs" -I SEED sh -c '"$1" --games "$2" --seed SEED > "$3/SEED.log" 2>&1; echo $? > "$3/SEED.code"' \
    sh "$program" "$games" "$logs"

failed=0
steps=0
for seed in $(seq "$first" $((first + seeds - 1))); do
  code=$(cat "$logs/$seed.code" 2> /dev/null || echo missing)
  last=$(tail -n 1 "$logs/$seed.log" 2> /dev/null || true)
  if [ "$code" != 0 ]; then
    failed=$((failed + 1))
    echo "seed $seed failed (exit $code): $last"
    grep '^failure' "$logs/$seed.log" | head -n 5 || true
  else
    played=$(echo "$last" | sed -n 's/^[0-9]* games, \([0-9]*\) steps.*/\1/p')
    steps=$((steps + ${played:-0}))
  fi
done
echo "$seeds seeds of $games games, $steps steps, $failed failed seeds, $(($(date +%s) - start)) s"
[ "$failed" = 0 ]
