#!/usr/bin/env bash
# ./play web: builds the browser version into build-web/ and serves it.
#
#   ./play web [--build-only] [--port PORT] [--lan]
#
# --build-only  stop after the build (the site is build-web/site/)
# --port PORT   serve on this port (8080; 0 picks a free one)
# --lan         listen on every network interface, so a phone on the same
#               network can open the game; without it only this computer can
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port)
      [ $# -ge 2 ] || { echo "play web: --port needs a number" >&2; exit 2; }
      port=$2
      shift
      ;;
    --port=*) port=${1#--port=} ;;
    --lan) host=0.0.0.0 ;;
    -h | --help)
      sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "play web: unknown option $1 (see ./play web --help)" >&2
      exit 2
      ;;
  esac
  shift
done
case "$port" in '' | *[!0-9]*) echo "play web: --port takes a number, not '$port'" >&2; exit 2 ;; esac

# shellcheck source=SCRIPTDIR/../web/build.sh
source web/build.sh
web_build duochess_web_site
if [ "$build_only" = 1 ]; then
  echo "Built the browser version in build-web/site/"
  exit 0
fi
echo "To play on a phone (and install the game there), see \"In a phone's browser\" in README.md."
exec node web/serve.mjs --dir build-web/site --port "$port" --host "$host"
