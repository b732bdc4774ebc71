#!/usr/bin/env bash
# Pictures of every screen, to look at: the desktop program at 1080 pixels
# wide and the browser build on a phone (390 x 844 at device scale 3), into
# build-screenshots/desktop/ and build-screenshots/web/.
#
#   scripts/screenshots.sh [--desktop-only | --web-only] [--only NAME]
#
# It builds what it needs (the desktop program in build-screenshots/build/,
# the browser build in build-web/), with the Debian packages and npm module
# the tests use.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/deps.sh
source scripts/deps.sh

want_desktop=1
want_web=1
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop-only) want_web=0 ;;
    --web-only) want_desktop=0 ;;
    --only)
      [ $# -ge 2 ] || { echo "screenshots: --only needs a name" >&2; exit 2; }
      only=(--only "$2")
      shift
      ;;
    -h | --help)
      sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *) echo "screenshots: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

out=build-screenshots
mkdir -p "$out"
node_args=(--out "$out" "${only[@]}")
if [ "$want_desktop" = 1 ]; then
  need_packages build-essential cmake pkg-config nlohmann-json3-dev libcli11-dev libsdl2-dev libsdl2-ttf-dev \
    libsdl2-image-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
  cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DDUOCHESS_TESTS=OFF -DDUOCHESS_BENCH=OFF > "$out/configure.log" 2>&1 \
    || { cat "$out/configure.log"; exit 1; }
  cmake --build "$out/build" -j2 --target duochess
  node_args+=(--desktop "$PWD/$out/build/App/duochess")
fi
if [ "$want_web" = 1 ]; then
  # shellcheck source=SCRIPTDIR/../web/build.sh
  source web/build.sh
  web_build duochess_web_site
  need_packages chromium fonts-wqy-microhei
  node_args+=(--site "$PWD/build-web/site")
fi
command -v npm > /dev/null || need_packages npm
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/screenshots.mjs "${node_args[@]}"
