#!/usr/bin/env bash
# The browser build's figures for ./bench, each next to the peer page's from
# the same run: the browser build, the peer page (benchmarks/peer/: a board
# from chessground and chess.js, bundled with esbuild) and a blank page that
# paints one canvas at our size, loaded in turns in headless chromium at
# 390 x 844, device scale 3, 10 fresh contexts each (tests/web/compare.mjs);
# then a press on Play and on Continue in the first moments on a slow phone,
# 5 times each (tests/web/slow-phone.mjs).
# usage: scripts/bench-web.sh BENCH_DIR   (writes BENCH_DIR/bench-web.json)
set -euo pipefail
out=$(realpath "${1:?usage: scripts/bench-web.sh BENCH_DIR}")
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/../web/build.sh
source web/build.sh
web_build duochess_web_site
need_packages chromium
command -v npm > /dev/null || need_packages npm
(cd benchmarks/peer && npm ci --no-audit --no-fund --loglevel=error && node build.mjs)
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node compare.mjs --runs 10 --idle-runs 3 --idle-seconds 10 --slow-runs 5 --json "$out/bench-web.json"
