#!/usr/bin/env bash
# The Windows executable's headers: PE32 for 32-bit Windows with console subsystem and OS version
# 4.0 (Windows 95 and NT 4.0), or PE32+ for 64-bit Windows with 5.2, the lowest its loader takes;
# no link time; imports of exactly the three KERNEL32 functions that every Win32 KERNEL32 has;
# nothing an old loader lacks (no TLS, load configuration, bound or delay-load imports), the
# classic alignments; and relocations with the ASLR and NX bits, which old loaders ignore.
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
  major=5 minor=2
else
  expect pe32 '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)'
  major=4 minor=0
fi
for version in Subsystem OSystem; do
  expect "${version}_major_version_$major" "^Major${version}Version[[:space:]]+$major$"
  expect "${version}_minor_version_$minor" "^Minor${version}Version[[:space:]]+$minor$"
done
expect console '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)'
expect no_timestamp '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970'
expect section_alignment_4096 '^SectionAlignment[[:space:]]+00001000$'
expect file_alignment_512 '^FileAlignment[[:space:]]+00000200$'

# The data directories an old loader does not know are empty: "Entry N RVA SIZE Name".
for entry in 'Thread Storage' 'Load Configuration' 'Bound Import' 'Delay Import'; do
  expect "no $entry directory" "^Entry [0-9a-f] 0+ 00000000 $entry Directory"
done
if grep -Eq '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation' <<<"$headers"; then
  pass relocations
else
  fail relocations "no base relocations: the image could not move"
fi
characteristics=$((16#$(sed -n 's/^DllCharacteristics[[:space:]]*//p' <<<"$headers")))
# IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE (0x40) and NX_COMPAT (0x100).
if [ $((characteristics & 0x140)) -eq $((0x140)) ]; then
  pass aslr_and_nx
else
  fail aslr_and_nx "DllCharacteristics $characteristics"
fi

imports=$("$(dirname "$0")/pe_imports.sh" "$1" "$2" | tr '\n' ' ')
if [ "$imports" = "KERNEL32.dll!ExitProcess KERNEL32.dll!GetCommandLineA KERNEL32.dll!Sleep " ]; then
  pass imports
else
  fail imports "[$imports]"
fi

finish
