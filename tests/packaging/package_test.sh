#!/usr/bin/env bash
# Builds the release archive with CPack twice, the second after the archive's time resolution (2 s,
# a zip's) has passed, and compares the two: the same bytes, whatever the moment (so tools/release
# packs once). Unpacks it, checks what it holds, its README and LICENSE
# at its top as a user reads them (user_readme_check.py: plain text of 80 columns, the README's
# PARTS, CRLF on Windows), and runs the binary inside it (through RUNNER, such as wine, when one
# is given; not at all with --no-run, for a Windows archive on a host that no Wine runs on).
# The archive is ARCHIVE, as release-files.tsv names it.
# Usage: package_test.sh BUILD_DIR ARCHIVE PYTHON README_MD PARTS BINARY_IN_ARCHIVE
#          FILE_IN_ARCHIVE... [-- RUNNER...|--no-run]
set -u
build=$1
name=$2
python=$3
readme_md=$4
parts=$5
binary=$6
shift 6
files=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do files+=("$1"); shift; done
[ $# -gt 0 ] && shift
runner=("$@")
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"
# shellcheck source=tests/packaging/packed_twice.sh
source "$(dirname "$0")/packed_twice.sh"

# In a folder of its own: build/PRESET/package is where users' own cpack runs put theirs. The
# second pack after the archive's time resolution (2 s, a zip's) has passed.
work=$build/package-test
packed_twice "$build" "$work" - "$name" 2 || { finish; exit; }
archive=$work/1/$name

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$archive")
top=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)
for file in "$binary" "${files[@]}"; do
  if [ -f "$top/$file" ]; then pass "holds $file"; else fail "holds $file"; fi
done

# The README is the user's: nothing of a checkout's (tools/, doc/).
readme=$top/README licence=$top/LICENSE newlines=LF zip=()
if [ -f "$top/README.txt" ]; then
  readme=$top/README.txt licence=$top/LICENSE.txt newlines=CRLF zip=("$(basename "$archive")")
fi
# grep's status 1 is "none found"; 2, a README it cannot read, is a failure too.
grep -qE 'tools/|doc/|\.md\b' "$readme"
case $? in
  1) pass "README names nothing of a checkout" ;;
  0) fail "README names nothing of a checkout" "$(grep -nE 'tools/|doc/|\.md\b' "$readme" | head -3)" ;;
  *) fail "README names nothing of a checkout" "no README at $readme" ;;
esac
if report=$("$python" "$(dirname "$0")/user_readme_check.py" "$readme_md" "$parts" "$newlines" \
  "$readme" "$licence" "${zip[@]}"); then
  pass "README and LICENSE as a user reads them"
else
  fail "README and LICENSE as a user reads them" "$(grep -v '^ok' <<<"$report")"
fi

if [ "${runner[*]}" = --no-run ]; then
  echo "# not run: no Wine runs on this host"
else
  expect_runs_silently "${runner[@]}" "$top/$binary"
fi

finish
