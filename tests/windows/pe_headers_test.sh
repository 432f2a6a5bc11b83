#!/usr/bin/env bash
# The Windows executable's headers: PE32 for 32-bit Windows with console subsystem version 4.0,
# or PE32+ for 64-bit Windows with 5.2, the lowest its loader takes; no link time, and imports
# from no DLL but KERNEL32.dll and msvcrt.dll, which every Windows has.
# Usage: pe_headers_test.sh OBJDUMP DELAY_EXE PE32|PE32+
set -u
headers=$("$1" -p "$2")
kind=$3
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

expect() {
  local name=$1 pattern=$2
  if grep -Eq "$pattern" <<<"$headers"; then
    pass "$name"
  else
    fail "$name" "no line matches /$pattern/"
  fi
}

if [ "$kind" = PE32+ ]; then
  expect pe32_plus '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)'
  expect subsystem_major '^MajorSubsystemVersion[[:space:]]+5$'
  expect subsystem_minor '^MinorSubsystemVersion[[:space:]]+2$'
else
  expect pe32 '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)'
  expect subsystem_major '^MajorSubsystemVersion[[:space:]]+4$'
  expect subsystem_minor '^MinorSubsystemVersion[[:space:]]+0$'
fi
expect console '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)'
expect no_timestamp '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970'

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort | tr '\n' ' ')
if [ "$imports" = "KERNEL32.dll msvcrt.dll " ]; then
  pass imports
else
  fail imports "[$imports]"
fi

finish
