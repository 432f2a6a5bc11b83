#!/usr/bin/env bash
# Builds the same sources again, copied to another folder and built in another with the same
# compiler and options, and compares the binary with the one built first: same sources, same bytes.
# Only the project's own files are copied: those git tracks in a checkout, otherwise the tree
# without any build folder (one that holds a CMakeCache.txt), wherever it lies and however named.
# Usage: reproducible_test.sh SOURCE_DIR WORK_DIR BUILT_BINARY CMAKE_ARGUMENT...
set -euo pipefail
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"
source_dir=$1
work=$2
built=$3
shift 3

project_files() {
  if command -v git >/dev/null &&
    [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd -P)" ]; then
    git -C "$source_dir" ls-files -z
  else
    local build_dirs=()
    # Listed into a file first, so that a failed find ends the test (set -e).
    (cd "$source_dir" && find . -name CMakeCache.txt -print0) >"$work/caches"
    while IFS= read -r -d '' cache; do
      build_dirs+=(-path "./$(dirname "${cache#./}")" -prune -o)
    done <"$work/caches"
    (cd "$source_dir" && find . "${build_dirs[@]}" -path ./.git -prune -o -type f -print0)
  fi
}

rm -rf "$work"
mkdir -p "$work/sources"
project_files | tar -C "$source_dir" --null -T - -cf - | tar -C "$work/sources" -xf -
cmake -S "$work/sources" -B "$work/build" -DDELAY_TESTS=OFF "$@" >/dev/null
cmake --build "$work/build" --target delay >/dev/null

again=$work/build/$(basename "$built")
if cmp "$built" "$again"; then
  pass "same bytes"
  rm -rf "$work"
else
  # Where the two differ, section by section, where diffoscope is installed.
  where="$(cmp "$built" "$again" 2>&1 | head -1)"
  if command -v diffoscope >/dev/null; then where+=$'\n'$(diffoscope --text - "$built" "$again" 2>&1 | head -40); fi
  fail "same bytes" "$where"
fi
finish
