#!/usr/bin/env bash
# Draws the browser build's icons with the game's own icon tool, the picture
# the desktop installs too:  web/make-icons.sh [BUILD_DIR]  (default: build).
# The PNGs are kept in the repository; run this only when the icon changes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j2 --target duochess-icon
tool="$build/App/duochess-icon"
export SDL_VIDEODRIVER=dummy
"$tool" web/icons/icon-180.png 180 web/icons/icon-192.png 192 web/icons/icon-512.png 512
"$tool" --maskable web/icons/maskable-512.png 512
ls -l web/icons/*.png
