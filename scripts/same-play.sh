#!/usr/bin/env bash
# Checks that two commits play the same: builds each one's game and soak
# (Release, in build-same-play/COMMIT/), runs this tree's scripted games on
# both (scripts/transcript.sh) and compares the transcripts line for line.
#   scripts/same-play.sh BASE [OTHER]
# OTHER defaults to the work tree as it stands (built in build-same-play/tree/).
# Exits 0 when both print the same, 1 with the difference otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:?usage: scripts/same-play.sh BASE [OTHER]}
other=${2:-}
out=build-same-play
mkdir -p "$out"

# Builds the game and the soak from SOURCE into DIR.
build() {
  local source=$1 dir=$2
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DDUOCHESS_BENCH=OFF > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$(nproc)" --target duochess duochess-soak > "$dir.build.log" 2>&1 ||
    { tail -n 40 "$dir.build.log"; exit 1; }
}

# Builds COMMIT from a checkout of its own and prints its build folder.
build_commit() {
  local commit
  commit=$(git rev-parse --short "$1")
  local source="$out/source-$commit"
  if [ ! -d "$source" ]; then
    git worktree add --detach -q "$source" "$commit"
  fi
  build "$source" "$out/$commit"
  echo "$out/$commit"
}

first=$(build_commit "$base")
if [ -n "$other" ]; then
  second=$(build_commit "$other")
else
  build . "$out/tree"
  second="$out/tree"
fi
scripts/transcript.sh "$first" > "$out/first.txt"
scripts/transcript.sh "$second" > "$out/second.txt"
if diff -u "$out/first.txt" "$out/second.txt" > "$out/difference.txt"; then
  echo "same-play: the same, $(wc -l < "$out/first.txt") lines ($first and $second)"
else
  head -n 200 "$out/difference.txt"
  echo "same-play: the transcripts differ (whole difference in $out/difference.txt)" >&2
  exit 1
fi
