#!/usr/bin/env bash
# Installs missing Debian packages (with sudo when not root) and says which.
# Sourced by the project's commands, which then call need_packages.

# How long apt-get waits for the package lock that another apt-get or dpkg
# holds, in seconds, before it gives up.
apt_lock_wait=${DUOCHESS_APT_LOCK_WAIT:-600}

# Runs apt-get with ARGS (through sudo when not root). While another apt-get
# or dpkg holds apt's locks it waits, up to apt_lock_wait seconds, and says
# so: for dpkg's lock apt-get waits itself, for the package lists' lock
# (which apt-get update takes and does not wait for) it is run again.
apt_get() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local errors waited=0 told=0 code
  errors=$(mktemp)
  while :; do
    code=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$apt_lock_wait" "$@" \
      2> "$errors" || code=$?
    if [ "$code" -eq 0 ] || ! grep -q 'Could not get lock' "$errors" || [ "$waited" -ge "$apt_lock_wait" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$code"
    fi
    if [ "$told" = 0 ]; then
      echo "Another apt-get or dpkg holds apt's lock ($(grep -o 'held by process [0-9]*[^.]*' "$errors" | head -n 1));" \
        "waiting for it, up to $apt_lock_wait s"
      told=1
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
