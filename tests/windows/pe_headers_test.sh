#!/usr/bin/env bash
# The Windows executable's headers: PE32 (not PE32+), console subsystem version 4.0, no link
# time, and imports from no DLL but KERNEL32.dll and msvcrt.dll, which every Windows has.
# Usage: pe_headers_test.sh OBJDUMP DELAY_EXE
set -u
headers=$("$1" -p "$2")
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

expect pe32 '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)'
expect console '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)'
expect subsystem_major '^MajorSubsystemVersion[[:space:]]+4$'
expect subsystem_minor '^MinorSubsystemVersion[[:space:]]+0$'
expect no_timestamp '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970'

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort | tr '\n' ' ')
if [ "$imports" = "KERNEL32.dll msvcrt.dll " ]; then
  pass imports
else
  fail imports "[$imports]"
fi

finish
