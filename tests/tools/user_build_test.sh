#!/usr/bin/env bash
# The user's build, tools/build's `delay` preset, and the plain `cmake -S . -B ...` that a packager
# runs make the same bytes as the release preset that the tests check: built from the same
# sources in folders of their own and compared; the plain build configures no test.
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
else
  fail "the delay preset builds the release's bytes" "$(stat -c %s "$release" "$work/delay" | paste -sd' ' -) bytes"
fi

# The plain build a packager runs, with no preset and no option: the release's bytes, no tests.
plain=$work-plain
rm -rf "$plain"
if ! (cmake -S "$source_dir" -B "$plain" >/dev/null && cmake --build "$plain" --target delay >/dev/null); then
  fail "a plain build builds"
else
  if cmp "$release" "$plain/delay"; then
    pass "a plain build builds the release's bytes"
  else
    fail "a plain build builds the release's bytes" "$(stat -c %s "$release" "$plain/delay" | paste -sd' ' -) bytes"
  fi
  tests=$(sed -n 's/^DELAY_TESTS:BOOL=//p' "$plain/CMakeCache.txt")
  if [ "$tests" = OFF ]; then pass "a plain build configures no test"; else fail "a plain build configures no test" "DELAY_TESTS=[$tests]"; fi
fi
# Kept to look at when a check failed.
finish && rm -rf "$work" "$plain"
