#!/usr/bin/env bash
# The exported PGN read back by an independent reader: plays games through the
# headless runner, exports each with `export FILE`, and loads it with
# chess.js (from npm, in tests/pgn/) under node's test runner.
# usage: scripts/pgn-readback.sh [DUOCHESS]   (default: the program ./test builds; CTest
# runs it on the build's own program)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
command -v node > /dev/null || need_packages nodejs
command -v npm > /dev/null || need_packages npm
program=${1:-${DUOCHESS:-build-test-release/App/duochess}}
[ -x "$program" ] || { echo "pgn-readback: $program is not built" >&2; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
cd tests/pgn
[ -d node_modules/chess.js ] || npm ci --no-audit --no-fund --loglevel=error
DUOCHESS=$program node --test pgn.test.mjs
