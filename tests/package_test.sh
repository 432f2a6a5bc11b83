#!/usr/bin/env bash
# Builds the release archive with CPack, unpacks it, checks what it holds (its README written for
# the user, with CRLF on Windows), and runs the binary
# inside it (through RUNNER, such as wine, when one is given; not at all with --no-run, for a
# Windows archive on a host that no Wine runs on).
# Usage: package_test.sh BUILD_DIR BINARY_IN_ARCHIVE FILE_IN_ARCHIVE... [-- RUNNER...|--no-run]
set -u
build=$1
binary=$2
shift 2
files=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do files+=("$1"); shift; done
[ $# -gt 0 ] && shift
runner=("$@")
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"

# In a folder of its own: build/PRESET/package is where users' own cpack runs put theirs.
work=$build/package-test
rm -rf "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_OUTPUT_FILE_PREFIX="$work" >/dev/null ||
  fail "cpack"
archive=$(find "$work" -maxdepth 1 -name 'delay-*' \( -name '*.tar.gz' -o -name '*.zip' \))
if [ -n "$archive" ]; then pass "archive $(basename "$archive")"; else fail "no archive"; fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$archive")
top=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)
for file in "$binary" "${files[@]}"; do
  if [ -f "$top/$file" ]; then pass "holds $file"; else fail "holds $file"; fi
done

# The README is the user's: nothing of a checkout's (tools/, doc/), and CRLF for Notepad on Windows.
readme=$(find "$top" -maxdepth 4 -name 'README*' -type f | head -n 1)
if [ -n "$readme" ] && ! grep -qE 'tools/|doc/|\.md\b' "$readme"; then
  pass "README names nothing of a checkout"
else
  fail "README names nothing of a checkout" "$(grep -nE 'tools/|doc/|\.md\b' "$readme" | head -3)"
fi
if [[ $readme == *.txt ]]; then
  if ! grep -qv $'\r$' "$readme"; then pass "README.txt has CRLF line ends"; else fail "README.txt has CRLF line ends"; fi
fi

if [ "${runner[*]}" = --no-run ]; then
  echo "# not run: no Wine runs on this host"
else
  expect_runs_silently "${runner[@]}" "$top/$binary"
fi

finish
