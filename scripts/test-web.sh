#!/usr/bin/env bash
# The browser tests: builds the browser version and the backend check program
# into build-web/, installs Debian's chromium and playwright-core from npm,
# prints the download size and the time to the first frame (a measurement,
# not a test), and runs tests/web/ in a phone-sized headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=SCRIPTDIR/../web/build.sh
source web/build.sh
web_build duochess_web_site duochess_web_check_site
need_packages chromium fonts-wqy-microhei
command -v npm > /dev/null || need_packages npm

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node measure.mjs --runs 5
node --test --test-concurrency=1 ./*.test.mjs
