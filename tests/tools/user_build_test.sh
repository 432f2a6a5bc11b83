#!/usr/bin/env bash
# The user's build, tools/build's `delay` preset, and the plain `cmake -S . -B ...` that a packager
# runs make the same bytes as the release preset that the tests check: built from the same
# sources in folders of their own and compared. Each configures no test and leaves warnings as
# warnings, read from its configured cache, so that a newer compiler's first new warning stops
# no distribution's build.
# Usage: user_build_test.sh SOURCE_DIR WORK_DIR RELEASE_BINARY
set -u
source_dir=$1
work=$2
release=$3
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

# cached DIR VARIABLE VALUE: the configured cache of DIR holds VARIABLE=VALUE.
cached() {
  local value
  value=$(sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt")
  if [ "$value" = "$3" ]; then pass "$(basename "$1"): $2 is $3"; else fail "$(basename "$1"): $2 is $3" "[$value]"; fi
}

rm -rf "$work"
if ! (cd "$source_dir" && cmake --preset delay -B "$work" >/dev/null && cmake --build "$work" --target delay >/dev/null); then
  fail "the delay preset builds"
elif cmp "$release" "$work/delay"; then
  pass "the delay preset builds the release's bytes"
else
  fail "the delay preset builds the release's bytes" "$(stat -c %s "$release" "$work/delay" | paste -sd' ' -) bytes"
fi
cached "$work" CMAKE_BUILD_TYPE Release
cached "$work" DELAY_TESTS OFF
cached "$work" DELAY_WERROR OFF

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
  cached "$plain" DELAY_TESTS OFF
  cached "$plain" DELAY_WERROR OFF
fi
# Kept to look at when a check failed.
finish && rm -rf "$work" "$plain"
