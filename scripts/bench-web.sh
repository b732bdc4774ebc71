#!/usr/bin/env bash
# The browser build's figures for ./bench: what a first visit downloads and
# the time from navigation to the first drawn frame, in headless chromium.
# usage: scripts/bench-web.sh BENCH_DIR   (writes BENCH_DIR/bench-web.json)
set -euo pipefail
out=$(realpath "${1:?usage: scripts/bench-web.sh BENCH_DIR}")
cd "$(dirname "$0")/.."
source web/build.sh
web_build duochess_web_site
need_packages chromium
command -v npm > /dev/null || need_packages npm
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node measure.mjs --runs 9 --json "$out/bench-web.json"
