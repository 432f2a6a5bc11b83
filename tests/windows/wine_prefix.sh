#!/usr/bin/env bash
# The tests' private Wine prefix, given by WINEPREFIX.
#   wine_prefix.sh setup WINE WINESERVER: makes it anew and starts its server, persistent, so that
#     Wine's own services stay up between the tests instead of starting beside every program.
#   wine_prefix.sh cleanup WINE WINESERVER: shuts down that prefix's server, and no other.
# Their output goes nowhere: a service that kept CTest's pipe open would hold up the test run.
set -eu
action=$1
wine=$2
wineserver=$3
case $action in
  setup)
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p >/dev/null 2>&1
    "$wine" wineboot --init >/dev/null 2>&1
    ;;
  cleanup)
    # A server that has left by itself leaves nothing to shut down.
    "$wineserver" -k >/dev/null 2>&1 || true
    ;;
esac
