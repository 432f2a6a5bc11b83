#!/usr/bin/env bash
# The Windows executable under Wine: for each case, the one call of KERNEL32's Sleep with its
# count as Wine's relay trace shows it, no byte on stdout or stderr, and exit status 0.
# A wait of hours or days is checked without waiting: the process is killed once the call shows.
# Usage: sleep_calls_test.sh WINE DELAY_EXE   (WINEPREFIX comes from the environment)
set -u
wine=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

# The counts of the Sleep calls made by the program itself: in its own process (Wine's own
# services may start beside it and inherit the trace) and from its own image, which returns into
# the few pages above the address it was loaded at.
sleep_counts() {
  local loaded pid base line ret count
  loaded=$(grep -a 'Loaded L".*delay\.exe" at ' "$1" | head -1)
  [ -n "$loaded" ] || return 0
  pid=${loaded%%:*}
  base=${loaded##* at }
  base=$((16#${base%%:*}))
  grep -a "^$pid:[0-9a-f]*:Call KERNEL32\.Sleep(" "$1" | while read -r line; do
    ret=$((16#${line##* ret=}))
    if [ $ret -ge $base ] && [ $ret -lt $((base + 0x1000000)) ]; then
      count=${line#*KERNEL32.Sleep(}
      echo "${count%%)*}" | tr 'A-F' 'a-f'
    fi
  done
}

# expect_sleep NAME MILLISECONDS|none ARGUMENT...
expect_sleep() {
  local name=$1 expected=$2
  shift 2
  local trace=$work/relay.txt
  WINEDEBUG=+pid,+loaddll,+relay "$wine" "$exe" "$@" >/dev/null 2>"$trace" &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
    # A wait that is not 0 need not run its course once the call is on record.
    if [ "$expected" != none ] && [ "$expected" != 0 ] && [ -n "$(sleep_counts "$trace")" ]; then
      break
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  local counts want
  counts=$(sleep_counts "$trace" | tr '\n' ' ')
  if [ "$expected" = none ]; then want=""; else want="$(printf '%08x' "$expected") "; fi
  if [ "$counts" = "$want" ]; then pass "$name"; else fail "$name" "Sleep calls [$counts], want [$want]"; fi
}

# expect_silent_exit NAME ARGUMENT...: ends by itself, writes nothing, exits with 0.
expect_silent_exit() {
  local name=$1
  shift
  WINEDEBUG=-all timeout 30 "$wine" "$exe" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ $status -ne 0 ]; then fail "$name" "exit status $status"
  elif [ -s "$work/out" ] || [ -s "$work/err" ]; then fail "$name" "wrote $(cat "$work/out" "$work/err" | od -c | head -3)"
  else pass "$name"; fi
}

expect_sleep none none
expect_sleep empty 0 ""
expect_sleep x5 0 x5
expect_sleep zero 0 0
expect_sleep two_pow_31 0 2147483648
expect_sleep five_then_nine 5000 5 9
expect_sleep space_sign_zeros 7000 " +007.5"
expect_sleep minus_one 4294966296 -1
expect_sleep int_max 4294966296 2147483647
expect_sleep largest_unwrapped 4294967000 4294967
expect_sleep first_wrapped 704 4294968
expect_sleep ten_digits 1316133912 9999999999

expect_silent_exit silent_none
expect_silent_exit silent_x5 x5
expect_silent_exit silent_empty ""
expect_silent_exit silent_signs +-5 - 5
expect_silent_exit silent_long "$(printf '%*s' 30000 '' | tr ' ' 'x')"

start=$(date +%s%N)
expect_silent_exit silent_one_second 1
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
if [ $elapsed_ms -ge 1000 ]; then pass "one_second_not_early"; else fail "one_second_not_early" "$elapsed_ms ms"; fi

finish
