#!/usr/bin/env bash
# The moves offered in 300 positions (benchmarks/positions.txt), listed through
# the game's headless runner in one process (list_moves: the scene opened on
# each record, every piece of the side to move pressed, its markers read), and
# the same listing by chess.js under node, in the same run. Each is timed as a
# whole process, from outside; the median of three runs each. The two listings
# are compared too: the positions on which they differ are a figure of their own.
# usage: scripts/bench-listing.sh BUILD_DIR   (writes BUILD_DIR/bench-listing.json)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
command -v node > /dev/null || need_packages nodejs
command -v npm > /dev/null || need_packages npm
out=$1
lister=$out/benchmarks/list_moves
positions=benchmarks/positions.txt
[ -x "$lister" ] || { echo "bench-listing: $lister is not built" >&2; exit 1; }
if [ ! -d benchmarks/chessjs/node_modules/chess.js ]; then
  (cd benchmarks/chessjs && npm ci --no-audit --no-fund --loglevel=error)
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Prints the whole process's wall time in milliseconds; the listing goes to $2.
timed() {
  local listing=$1
  shift
  local start end
  start=$(date +%s%N)
  "$@" > "$listing" 2> "$tmp/inner"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

game=()
reference=()
for _ in 1 2 3; do
  game+=("$(timed "$tmp/game.txt" "$lister" "$positions")")
  reference+=("$(timed "$tmp/chessjs.txt" node benchmarks/chessjs/list.mjs "$positions")")
done
game_ms=$(median "${game[@]}")
reference_ms=$(median "${reference[@]}")
count=$(grep -c . "$positions")
[ "$(grep -c . "$tmp/game.txt")" = "$count" ] || { echo "bench-listing: the game listed $(grep -c . "$tmp/game.txt") of $count positions" >&2; exit 1; }
differing=$(paste -d '\n' "$tmp/game.txt" "$tmp/chessjs.txt" | paste - - | awk -F '\t' '$1 != $2' | wc -l)
moves=$(awk '{ n += NF - 1 } END { print n }' "$tmp/game.txt")
ratio=$(awk -v g="$game_ms" -v r="$reference_ms" 'BEGIN { printf "%.3f", g / r }')
echo "listing $count positions ($moves moves): game $game_ms ms, chess.js $reference_ms ms; $differing positions listed differently"
cat > "$out/bench-listing.json" <<JSON
{"benchmarks": [
  {"name": "ListingGame", "run_name": "ListingGame", "aggregate_name": "median", "real_time": $game_ms, "time_unit": "ms", "value": $game_ms},
  {"name": "ListingChessJs", "run_name": "ListingChessJs", "aggregate_name": "median", "real_time": $reference_ms, "time_unit": "ms", "value": $reference_ms},
  {"name": "ListingGameToChessJs", "run_name": "ListingGameToChessJs", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $ratio},
  {"name": "ListingDifferences", "run_name": "ListingDifferences", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $differing}
]}
JSON
