#!/usr/bin/env bash
# The tests' private Wine prefix, given by WINEPREFIX.
#   wine_prefix.sh setup WINE WINESERVER: makes it anew and starts its server, persistent, so that
#     Wine's own services stay up between the tests instead of starting beside every program.
#   wine_prefix.sh cleanup WINE WINESERVER: shuts down that prefix's server, and no other.
# Their output goes to WINEPREFIX.log, never to CTest's pipe, which a service that kept it open
# would hold up the test run; a failed set-up prints that log.
set -eu
action=$1
wine=$2
wineserver=$3
case $action in
  setup)
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    log=$WINEPREFIX.log
    # Some tens of seconds here; a Wine that never finishes its own start-up (seen on an emulated
    # arm64 machine) fails within a bound.
    if ! { "$wineserver" -p && timeout 600 "$wine" wineboot --init; } >"$log" 2>&1; then
      echo "wine_prefix.sh: the prefix's set-up failed; its output ($log):"
      cat "$log"
      exit 1
    fi
    ;;
  cleanup)
    # A server that has left by itself leaves nothing to shut down.
    "$wineserver" -k >/dev/null 2>&1 || true
    ;;
esac
