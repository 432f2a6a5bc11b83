#!/usr/bin/env bash
# The Windows executable's headers: PE32 (not PE32+), console subsystem version 4.0, no link
# time, and imports from no DLL but KERNEL32.dll and msvcrt.dll, which every Windows has.
# Usage: pe_headers_test.sh OBJDUMP DELAY_EXE
set -u
headers=$("$1" -p "$2")
passed=0
failed=0

expect() {
  local name=$1 pattern=$2
  if grep -Eq "$pattern" <<<"$headers"; then
    passed=$((passed + 1)); echo "ok - $name"
  else
    failed=$((failed + 1)); echo "not ok - $name: no line matches /$pattern/"
  fi
}

expect pe32 '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)'
expect console '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)'
expect subsystem_major '^MajorSubsystemVersion[[:space:]]+4$'
expect subsystem_minor '^MinorSubsystemVersion[[:space:]]+0$'
expect no_timestamp '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970'

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort | tr '\n' ' ')
if [ "$imports" = "KERNEL32.dll msvcrt.dll " ]; then
  passed=$((passed + 1)); echo "ok - imports"
else
  failed=$((failed + 1)); echo "not ok - imports: [$imports]"
fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
