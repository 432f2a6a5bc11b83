#!/usr/bin/env bash
# The Linux executable's headers: it needs no shared library at all (no interpreter, nothing
# needed), it is position independent with a stack that is not executable, and without a C
# library (--freestanding) there is no relocation left to apply at start.
# Usage: elf_headers_test.sh READELF DELAY [--freestanding]
set -u
readelf=$1
binary=$2
freestanding=${3:-}
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"
# result STATUS NAME: passes NAME when STATUS, the status of the command before it, is 0.
result() {
  if [ "$1" -eq 0 ]; then pass "$2"; else fail "$2"; fi
}

# Each check below that looks for something absent would pass for a file readelf cannot read.
if program_headers=$("$readelf" -lW "$binary" 2>&1) && "$readelf" -hW "$binary" >/dev/null 2>&1; then
  pass is_elf
else
  fail is_elf "$program_headers"
  finish
  exit
fi
grep -q "^Elf file type is DYN" <<<"$program_headers"; result $? position_independent
! grep -q INTERP <<<"$program_headers"; result $? no_interpreter
! "$readelf" -dW "$binary" | grep -q NEEDED; result $? no_shared_library
grep -Eq "GNU_STACK.* RW +0x" <<<"$program_headers"; result $? stack_not_executable
if [ "$freestanding" = --freestanding ]; then
  "$readelf" -rW "$binary" | grep -q "There are no relocations"; result $? no_relocations
fi

finish
