#!/usr/bin/env bash
# tools/readme-commands, which tools/try-fresh runs the README by, read on a fixture README: each
# marked block's lines exactly, comments dropped, the text outside the sh block and the other
# blocks left out, the placeholders replaced for a version and an architecture, and a missing
# block refused, naming it. The README's own commands are the two its top promises. tools/build,
# where CMake, make and a compiler are missing and apt-get is there without dpkg, fails naming
# what is missing.
# Usage: readme_commands_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/tools" "$work/bin"
cp "$source_dir/tools/readme-commands" "$work/project/tools/"
cat >"$work/project/README.md" <<'FIXTURE'
# A fixture

<!-- first two: a block before the first, whose name begins as the first's does -->
```sh
not this
```
<!-- end of first two -->

<!-- first: read by the test -->
Words before the block.
```sh
run this --flag                # and not this comment
then ./file_VERSION_amd64.deb
```
<!-- end of first -->
FIXTURE
# block WANT NAME [VERSION ARCH]: the fixture's block NAME reads as WANT.
block() {
  local want=$1 got
  shift
  got=$("$work/project/tools/readme-commands" "$@")
  if [ "$got" = "$want" ]; then pass "block $*"; else fail "block $*" "[$got]"; fi
}
block $'run this --flag\nthen ./file_VERSION_amd64.deb' first
block $'run this --flag\nthen ./file_2.0.1_arm64.deb' first 2.0.1 arm64
block "not this" "first two"
if output=$("$work/project/tools/readme-commands" missing 2>&1); then
  fail "a missing block is refused" "status 0: $output"
elif grep -q "no 'missing' commands" <<<"$output"; then
  pass "a missing block is refused, naming it"
else
  fail "a missing block is refused, naming it" "$output"
fi
count=$("$source_dir/tools/readme-commands" commands | wc -l)
if [ "$count" -eq 2 ]; then pass "the README's two commands"; else fail "the README's two commands" "$count"; fi

# A PATH with a shell, the few tools tools/build uses, and apt-get, but no dpkg or compiler.
for tool in bash dirname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 99\n' >"$work/bin/apt-get"
chmod +x "$work/bin/apt-get"
output=$(PATH=$work/bin "$source_dir/tools/build" 2>&1)
status=$?
if [ $status -eq 1 ] && grep -q "missing cmake make c++ dpkg" <<<"$output"; then
  pass "tools/build names what is missing"
else
  fail "tools/build names what is missing" "status $status: $output"
fi
finish
