#!/usr/bin/env bash
# The developer's guide's Layout names every top-level folder of the project and every folder
# under tests/, as `NAME/`, and every file at the top of tests/, as `NAME`, so that a new folder
# or a loose test cannot go unexplained.
# Usage: layout_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

layout=$(sed -n '/^## Layout$/,/^## /p' "$source_dir/doc/developing.md")
files=$(git -C "$source_dir" ls-files)
[ -n "$files" ] || fail "git lists the project's files"
folders=$( (grep -o '^[^/]*/' <<<"$files"; grep -o '^tests/[^/]*/' <<<"$files") | sort -u)
for folder in $folders; do
  if grep -qF -- "\`$folder\`" <<<"$layout"; then pass "$folder"; else fail "$folder" "not in the Layout"; fi
done
top=$(sed -n 's|^tests/\([^/]*\)$|\1|p' <<<"$files")
for file in $top; do
  if grep -qF -- "\`$file\`" <<<"$layout"; then pass "tests/$file"; else fail "tests/$file" "not in the Layout"; fi
done
finish
