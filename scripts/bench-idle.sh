#!/usr/bin/env bash
# An idle game window at rest: duochess in its window under Xvfb, on a game in
# progress, left alone. After it has settled, the CPU time the process (all
# its threads) uses over some seconds is read from /proc, as a percentage of
# one core; and the window says how many frames it drew in all, and how many
# logic frames it ran once it had first come to rest (none, when it sleeps).
# usage: scripts/bench-idle.sh BUILD_DIR   (writes BUILD_DIR/bench-idle.json)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
need_packages xvfb fonts-dejavu-core
out=$1
bin=$out/App/duochess
[ -x "$bin" ] || { echo "bench-idle: $bin is not built (the desktop front end needs SDL2)" >&2; exit 1; }
tmp=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2> /dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

settle=2
seconds=${BENCH_IDLE_SECONDS:-6}
# A Giuoco Piano after 25 plies (both sides castled, a few pieces taken), Black to move.
record='400004600100011102115200100010000000-1000-10-2-1-1-2000-1-1000-1-1-4000-5-4-60%25%idle'

Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3> "$tmp/display" 2> "$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "bench-idle: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
display=:$(head -n 1 "$tmp/display")

DISPLAY=$display "$bin" --record "$record" --prefs "$tmp/prefs.json" --verbose 2> "$tmp/game.log" &
game=$!
sleep "$settle"
kill -0 "$game" 2> /dev/null || { echo "bench-idle: the game did not stay open" >&2; cat "$tmp/game.log" >&2; exit 1; }

# The first field of each thread's schedstat is its time on a CPU, in
# nanoseconds (finer than the clock ticks of /proc/PID/stat).
oncpu() { cat /proc/"$game"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f\n", n }'; }
before=$(oncpu)
start=$(date +%s%N)
sleep "$seconds"
after=$(oncpu)
end=$(date +%s%N)
kill -TERM "$game"
wait "$game" 2> /dev/null || true
game=

percent=$(awk -v cpu=$((after - before)) -v ns=$((end - start)) 'BEGIN { printf "%.2f", 100 * cpu / ns }')
# The window's closing line says how many of its frames were drawn: at rest
# only the first few (the first frame, the window being shown) should be.
closing=$(grep -h "Window closed" "$tmp/game.log" || true)
drawn=$(printf '%s\n' "$closing" | sed -n 's/.* \([0-9][0-9]*\) of them drawn.*/\1/p')
rested=$(printf '%s\n' "$closing" | sed -n 's/.* \([0-9][0-9]*\) after first coming to rest.*/\1/p')
[ -n "$drawn" ] && [ -n "$rested" ] || { echo "bench-idle: the window did not say how many frames it ran" >&2; cat "$tmp/game.log" >&2; exit 1; }
echo "idle game window: $percent % of a core over $seconds s; $drawn frames drawn in the whole run, $rested logic frames after first coming to rest"
echo "$closing"
cat > "$out/bench-idle.json" <<JSON
{"benchmarks": [
  {"name": "IdleWindowCpu", "run_name": "IdleWindowCpu", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $percent},
  {"name": "IdleWindowFramesDrawn", "run_name": "IdleWindowFramesDrawn", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $drawn},
  {"name": "IdleWindowLogicFrames", "run_name": "IdleWindowLogicFrames", "aggregate_name": "median", "real_time": 0, "time_unit": "ms", "value": $rested}
]}
JSON
