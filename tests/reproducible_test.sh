#!/usr/bin/env bash
# Builds the same sources again, copied to another folder and built in another, and compares
# the binary with the one built first: same sources, same bytes.
# Usage: reproducible_test.sh SOURCE_DIR WORK_DIR BUILT_BINARY CMAKE_ARGUMENT...
set -eu
source "$(dirname "$0")/checks.sh"
source_dir=$1
work=$2
built=$3
shift 3

rm -rf "$work"
mkdir -p "$work/sources"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/sources" -xf -
cmake -S "$work/sources" -B "$work/build" -DDELAY_TESTS=OFF "$@" >/dev/null
cmake --build "$work/build" --target delay >/dev/null

again=$work/build/$(basename "$built")
if cmp "$built" "$again"; then
  pass "same bytes"
  rm -rf "$work"
else
  fail "same bytes"
fi
finish
