#!/usr/bin/env bash
# tools/readme-commands, which tools/try-fresh runs the README by, gives each marked block's lines
# exactly, read here from the README another way (Python's regular expressions), and the README's
# commands are the two its top promises. tools/build, where CMake, make and a compiler are
# missing and apt-get is there without dpkg, fails naming what is missing.
# Usage: readme_commands_test.sh SOURCE_DIR PYTHON
set -u
source_dir=$1
python=$2
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

for name in commands "from source"; do
  got=$("$source_dir/tools/readme-commands" "$name")
  want=$("$python" - "$source_dir/README.md" "$name" <<'PY'
import re, sys
text, name = open(sys.argv[1]).read(), sys.argv[2]
block = re.search(r"^<!-- %s:[^\n]*-->\n```sh\n(.*?)\n```\n<!-- end of %s -->$"
                  % (re.escape(name), re.escape(name)), text, re.M | re.S)
print("\n".join(re.sub(r"\s+#.*", "", line) for line in block.group(1).splitlines()))
PY
  )
  if [ -n "$got" ] && [ "$got" = "$want" ]; then pass "$name"; else fail "$name" "[$got], want [$want]"; fi
done
count=$("$source_dir/tools/readme-commands" commands | wc -l)
if [ "$count" -eq 2 ]; then pass "two commands"; else fail "two commands" "$count"; fi

# A PATH with a shell, the few tools tools/build uses, and apt-get, but no dpkg or compiler.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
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
