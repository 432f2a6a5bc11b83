#!/usr/bin/env bash
# The user's build, tools/build's `delay` preset, makes the same bytes as the release preset that
# the tests check: built from the same sources in a folder of its own and compared.
# Usage: user_build_test.sh SOURCE_DIR WORK_DIR RELEASE_BINARY
set -u
source_dir=$1
work=$2
release=$3
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

rm -rf "$work"
if ! (cd "$source_dir" && cmake --preset delay -B "$work" >/dev/null && cmake --build "$work" --target delay >/dev/null); then
  fail "the delay preset builds"
elif cmp "$release" "$work/delay"; then
  pass "the delay preset builds the release's bytes"
  rm -rf "$work"
else
  fail "the delay preset builds the release's bytes" "$(stat -c %s "$release" "$work/delay" | paste -sd' ' -) bytes"
fi
finish
