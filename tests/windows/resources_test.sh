#!/usr/bin/env bash
# The Windows executable's version resource, read back with exiftool, every string against the
# project's own values and none with a placeholder left, and its embedded manifest, extracted
# with wrestool and read as XML (manifest_check.py): it runs as the invoker and names the Windows
# versions it supports.
# Usage: resources_test.sh DELAY_EXE VERSION DESCRIPTION VENDOR COPYRIGHT PYTHON
set -u
exe=$1
version=$2
description=$3
vendor=$4
copyright=$5
python=$6
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

field() { exiftool -s -s -s "-$1" "$exe"; }
expect_field() {
  local got
  got=$(field "$1")
  if [ "$got" = "$2" ]; then pass "$1"; else fail "$1" "[$got], want [$2]"; fi
}

expect_field CompanyName "$vendor"
expect_field FileVersion "$version"
expect_field ProductVersion "$version"
expect_field FileVersionNumber "$version.0"
expect_field ProductVersionNumber "$version.0"
expect_field FileDescription "$description"
expect_field ProductName delay
expect_field InternalName delay
expect_field OriginalFileName delay.exe
expect_field LegalCopyright "$copyright, MIT License"

# A field that configure_file left alone still holds its @NAME@.
resource=$(exiftool -s -s -EXE:all "$exe")
if grep '@' <<<"$resource"; then fail no_placeholder_in_version_resource; else pass no_placeholder_in_version_resource; fi

if report=$(wrestool -x --raw --type=24 --name=1 "$exe" |
  "$python" "$(dirname "$0")/manifest_check.py" "$version"); then
  pass manifest
else
  fail manifest "$report"
fi

finish
