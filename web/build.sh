# shellcheck shell=bash
# Builds the browser version into build-web/ (sourced by scripts/play-web.sh,
# test-web.sh, bench-web.sh and screenshots.sh): installs the Debian packages
# it needs, configures with emscripten and builds the given targets.
# shellcheck source=SCRIPTDIR/../scripts/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/deps.sh"

web_build() {
  need_packages emscripten binaryen cmake make nlohmann-json3-dev fonts-dejavu-core python3-fonttools python3-brotli \
    chromium esbuild
  command -v node > /dev/null || need_packages nodejs
  # emscripten's optimizer finds its JavaScript modules here.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  if [ ! -f build-web/CMakeCache.txt ]; then
    mkdir -p build-web
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release > build-web/configure.log 2>&1 \
      || { cat build-web/configure.log; rm -f build-web/CMakeCache.txt; return 1; }
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build build-web -j "$(nproc)" "${targets[@]}"
}
