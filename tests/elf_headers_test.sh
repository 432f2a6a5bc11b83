#!/usr/bin/env bash
# The Linux executable's headers: it needs no shared library at all (no interpreter, nothing
# needed), it is position independent with a stack that is not executable, and without a C
# library (--freestanding) there is no relocation left to apply at start.
# Usage: elf_headers_test.sh READELF DELAY [--freestanding]
set -u
readelf=$1
binary=$2
freestanding=${3:-}
source "$(dirname "$0")/checks.sh"
expect() {
  if eval "$2"; then pass "$1"; else fail "$1"; fi
}

program_headers=$("$readelf" -lW "$binary")
expect position_independent 'grep -q "^Elf file type is DYN" <<<"$program_headers"'
expect no_interpreter '! grep -q INTERP <<<"$program_headers"'
expect no_shared_library '! "$readelf" -dW "$binary" | grep -q NEEDED'
expect stack_not_executable 'grep -Eq "GNU_STACK.* RW +0x" <<<"$program_headers"'
if [ "$freestanding" = --freestanding ]; then
  expect no_relocations '"$readelf" -rW "$binary" | grep -q "There are no relocations"'
fi

finish
