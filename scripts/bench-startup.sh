#!/usr/bin/env bash
# Start-up of duochess to its first drawn frame of the menu, offscreen: the
# whole process, from exec to the picture of that frame written as a PNG
# (--screenshot), timed from outside, with its peak resident memory. Median
# of several runs after one that warms the file cache.
# usage: scripts/bench-startup.sh BUILD_DIR   (writes BUILD_DIR/bench-startup.json)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
need_packages time fonts-dejavu-core
out=$1
bin=$out/App/duochess
[ -x "$bin" ] || { echo "bench-startup: $bin is not built (the desktop front end needs SDL2)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

runs=15
times=()
peaks=()
"$bin" --screenshot "$tmp/menu.png" > /dev/null
for _ in $(seq "$runs"); do
  rm -f "$tmp/menu.png"
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$tmp/rss" "$bin" --screenshot "$tmp/menu.png" > /dev/null
  end=$(date +%s%N)
  [ -s "$tmp/menu.png" ] || { echo "bench-startup: no picture of the menu was written" >&2; exit 1; }
  times+=("$(( (end - start) / 1000 ))")
  peaks+=("$(tail -n 1 "$tmp/rss")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms=$(awk -v us="$(median "${times[@]}")" 'BEGIN { printf "%.1f", us / 1000 }')
mb=$(awk -v kb="$(median "${peaks[@]}")" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "start-up to the menu's first frame: median $ms ms, peak memory $mb MB ($runs runs)"
cat > "$out/bench-startup.json" <<JSON
{"benchmarks": [
  {"name": "StartupToMenu", "run_name": "StartupToMenu", "aggregate_name": "median", "real_time": $ms, "time_unit": "ms", "value": $ms},
  {"name": "StartupPeakMemory", "run_name": "StartupPeakMemory", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $mb}
]}
JSON
