#!/usr/bin/env bash
# The Windows executable's version resource, read back with exiftool, field by field against the
# project's own values, and its embedded manifest, extracted with wrestool: it runs as the
# invoker and names the Windows versions it supports.
# Usage: resources_test.sh DELAY_EXE VERSION DESCRIPTION COPYRIGHT
set -u
exe=$1
version=$2
description=$3
copyright=$4
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

field() { exiftool -s -s -s "-$1" "$exe"; }
expect_field() {
  local got
  got=$(field "$1")
  if [ "$got" = "$2" ]; then pass "$1"; else fail "$1" "[$got], want [$2]"; fi
}

expect_field FileVersion "$version"
expect_field ProductVersion "$version"
expect_field FileVersionNumber "$version.0"
expect_field ProductVersionNumber "$version.0"
expect_field FileDescription "$description"
expect_field ProductName delay
expect_field InternalName delay
expect_field OriginalFileName delay.exe
expect_field LegalCopyright "$copyright, MIT License"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
if grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' <<<"$manifest"; then
  pass manifest_as_invoker
else
  fail manifest_as_invoker "[$manifest]"
fi
# Windows 10 and 11 share one identifier; without it they would treat the program as older.
if grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifest"; then
  pass manifest_supports_windows_10
else
  fail manifest_supports_windows_10
fi
if grep -q "version=\"$version.0\"" <<<"$manifest"; then pass manifest_version; else fail manifest_version; fi

finish
