#!/usr/bin/env bash
# The one reader of targets.tsv, tools/targets, given a broken table, fails and names the fault
# (status 2, nothing on stdout, also for a --where of another form); and each of its callers
# refuses to go on, passing its word: tools/setup, tools/test, bench/run, the writer of the
# generated files, and CMake in a configure (natively, and for a cross target through its
# toolchain file). The tables: a column renamed,
# a row that has lost a field, and one with a field too many. release-files.tsv, through the same
# reader, renamed or short: its command, tools/release_files.py, the writer, CMake and
# tools/release each stop, naming the fault; and a Windows build whose name the zip's row lacks.
# Usage: broken_table_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project"
copy_tracked "$source_dir" "$project"
cp "$project/targets.tsv" "$work/targets.tsv"
cmake=$(command -v cmake)
# Should a reader go past the table, it meets these first on PATH and stops before it installs,
# builds or measures anything.
mkdir -p "$work/bin"
for program in apt-get cmake cpack ctest hyperfine; do
  printf '#!/bin/sh\necho "stand-in %s: the table should have stopped this" >&2\nexit 99\n' \
    "$program" >"$work/bin/$program"
  chmod +x "$work/bin/$program"
done
export PATH="$work/bin:$PATH"

# expect_fails NAME PATTERN COMMAND...: COMMAND, run in the copy, fails and says PATTERN.
expect_fails() {
  local name=$1 pattern=$2 output status
  shift 2
  output=$(cd "$project" && "$@" 2>&1)
  status=$?
  if [ $status -ne 0 ] && grep -q -- "$pattern" <<<"$output"; then
    pass "$name"
  else
    fail "$name" "status $status, output [$(tail -3 <<<"$output")]"
  fi
}

readers() {
  local table=$1 fault=$2
  expect_fails "$table: tools/targets" "$fault" tools/targets debian preset
  if out=$(cd "$project" && tools/targets debian preset 2>/dev/null); [ -z "$out" ]; then
    pass "$table: tools/targets prints nothing"
  else
    fail "$table: tools/targets prints nothing" "[$out]"
  fi
  expect_fails "$table: tools/setup" "$fault" tools/setup --names test
  expect_fails "$table: tools/test" "$fault" tools/test
  expect_fails "$table: bench/run" "$fault" bench/run
  expect_fails "$table: tools/write-from-targets" "$fault" tools/write-from-targets --check
  expect_fails "$table: CMake, natively" "$fault" "$cmake" -S . -B "$work/native" -DDELAY_TESTS=OFF
  expect_fails "$table: CMake, a cross target" "$fault" "$cmake" -S . -B "$work/cross" \
    -DDELAY_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux.cmake -DDELAY_TARGET=s390x
  rm -rf "$work/native" "$work/cross"
}

# The column every reader reads, renamed.
sed 's/^debian\t/debian_arch\t/' "$work/targets.tsv" >"$project/targets.tsv"
readers "renamed column" "column.*debian"
# The last row without its last field.
sed '$ s/\t[^\t]*$//' "$work/targets.tsv" >"$project/targets.tsv"
readers "short row" "fields, the header"
# The last row with one field too many, which a reader by column name would not notice.
sed '$ s/$/\textra/' "$work/targets.tsv" >"$project/targets.tsv"
readers "long row" "fields, the header"

cp "$work/targets.tsv" "$project/targets.tsv"

# The statement of release files' names, through the same reader: its command, the Python
# reader, the writer, CMake and tools/release each stop, passing its word.
cp "$project/release-files.tsv" "$work/release-files.tsv"
release_readers() {
  local table=$1 fault=$2
  expect_fails "release-files.tsv, $table: tools/release-files" "$fault" tools/release-files kind name
  if out=$(cd "$project" && tools/release-files kind name 2>/dev/null); [ -z "$out" ]; then
    pass "release-files.tsv, $table: tools/release-files prints nothing"
  else
    fail "release-files.tsv, $table: tools/release-files prints nothing" "[$out]"
  fi
  expect_fails "release-files.tsv, $table: tools/release_files.py" "$fault" tools/release_files.py
  expect_fails "release-files.tsv, $table: tools/write-from-targets" "$fault" \
    tools/write-from-targets --check
  expect_fails "release-files.tsv, $table: CMake" "$fault" "$cmake" -S . -B "$work/native" \
    -DDELAY_TESTS=OFF
  expect_fails "release-files.tsv, $table: tools/release" "$fault" tools/release --tested \
    --scratch "$work/dist"
  rm -rf "$work/native" "$work/dist"
}
sed 's/^kind\teach\twhat\tname$/kind\teach\twhat\tfile/' "$work/release-files.tsv" >"$project/release-files.tsv"
release_readers "renamed column" "column name"
sed '$ s/\t[^\t]*$//' "$work/release-files.tsv" >"$project/release-files.tsv"
release_readers "short row" "fields, the header"
# A Windows program whose name the zip's row lacks: its configure stops.
sed 's/^\(zip\t[^\t]*\) arm64\t/\1\t/' "$work/release-files.tsv" >"$project/release-files.tsv"
expect_fails "release-files.tsv without arm64's zip: CMake for ARM64 Windows" "made for .*, not arm64" \
  "$cmake" -S . -B "$work/windows" -DDELAY_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-windows.cmake \
  -DDELAY_WINDOWS_ARCH=aarch64 -DDELAY_WINDOWS_COMPILER=clang
rm -rf "$work/windows"
cp "$work/release-files.tsv" "$project/release-files.tsv"

for where in debian "=amd64" "Debian=amd64" "debian!amd64"; do
  expect_fails "--where $where" "COLUMN=VALUE" tools/targets --where "$where" preset
done
# A value may itself hold '=': it is matched whole, so neither of these is amd64's row, and
# neither is refused.
for where in "debian=amd64=x" "debian=x=amd64"; do
  if rows=$(cd "$project" && tools/targets --where "$where" preset) && [ -z "$rows" ]; then
    pass "--where $where: no row"
  else
    fail "--where $where: no row" "status or rows: ${rows:-a failure}"
  fi
done
if [ "$(cd "$project" && tools/targets --where "name=32-bit x86" debian)" = i386 ]; then
  pass "--where values taken whole"
else
  fail "--where values taken whole"
fi

finish
