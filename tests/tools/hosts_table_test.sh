#!/usr/bin/env bash
# One row of hosts.tsv changed in a copy of the tree, as a contributor would change it: amd64
# dropped from the x64 Windows program's Wine row. Every reader follows: tools/setup's test set
# for an amd64 host loses 64-bit Wine, tools/verdict's plan has wine not run there,
# CMake registers its Wine tests no more and wine as not run with the row's reason, and
# tools/write-from-targets --check finds the presets and the guide's table stale, which it then
# writes anew. Each reader is asked before the change too, so that none passes by never looking.
# A broken table (a row short of a field) fails the reader and, through it, its callers.
# Usage: hosts_table_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/copy
mkdir -p "$copy"
copy_tracked "$source_dir" "$copy"
export DELAY_HOST_ARCH=amd64

# What each reader says, in the copy as it stands.
# readers FILE: one line each, in FILE.
readers() {
  local setup presets tests reason
  setup=$(cd "$copy" && tools/setup --names test | grep -c '^wine64$')
  presets=$(cd "$copy" && tools/verdict --plan windows-x64 | grep -cx 'wine	notrun')
  rm -rf "$work/build"
  (cd "$copy" && cmake --preset windows-x64 -B "$work/build" >"$work/configure.log" 2>&1) ||
    echo "configure failed: $(tail -3 "$work/configure.log")" >&2
  tests=$(ctest --test-dir "$work/build" -N |
    sed -n 's/^ *Test *#[0-9]*: \(wine\|wine_command_lines\)$/\1/p' | paste -sd' ')
  reason=$(ctest --test-dir "$work/build" -R '^wine$' -V 2>/dev/null | sed -n 's/^[0-9]*: not run: //p')
  printf '%s\n' "$setup" "$presets" "$tests" "$reason" >"$1"
}
readers "$work/before"
mapfile -t before <"$work/before"
if [ "${before[*]}" = "1 0 wine_command_lines " ] && [ ${#before[@]} -eq 4 ]; then
  pass "as it stands: 64-bit Wine in the set, wine not planned not run, the Wine tests registered"
else
  fail "as it stands: 64-bit Wine in the set, wine not planned not run, the Wine tests registered" \
    "$(printf '[%s] ' "${before[@]}")"
fi
(cd "$copy" && python3 tools/write-from-targets --check >/dev/null) ||
  fail "as it stands: the written files are fresh"

sed -i 's/^\(windows-x64 windows-x64-clang\)\tamd64\twine\t/\1\tnowhere\twine\t/' "$copy/hosts.tsv"
grep -q "^windows-x64 windows-x64-clang	nowhere	wine	" "$copy/hosts.tsv" || fail "the row changed"
readers "$work/after"
mapfile -t after <"$work/after"
want_reason="no Wine runs x64 Windows programs on this processor"
checks=("tools/setup: no 64-bit Wine for amd64|0"
  "tools/verdict: windows-x64 leaves wine not run on amd64|1"
  "CMake: no Wine tests, wine registered as not run|wine"
  "CMake: the row's reason|$want_reason")
for i in "${!checks[@]}"; do
  name=${checks[$i]%%|*} want=${checks[$i]#*|}
  if [ "${after[$i]:-}" = "$want" ]; then pass "$name"; else fail "$name" "[${after[$i]:-}]"; fi
done
stale=$(cd "$copy" && python3 tools/write-from-targets --check)
if grep -q "^CMakePresets.json " <<<"$stale" && grep -q "^doc/developing.md " <<<"$stale"; then
  pass "write-from-targets --check: the presets and the guide stale"
else
  fail "write-from-targets --check: the presets and the guide stale" "$stale"
fi
(cd "$copy" && python3 tools/write-from-targets)
# shellcheck disable=SC2016 # Markdown's backticks, not a command
if grep -q '"windows-x64", "displayName": "[^"]*under Wine on nowhere hosts"' "$copy/CMakePresets.json" &&
  grep -q '^| `windows-x64`, `windows-x64-clang` | nowhere | wine |' "$copy/doc/developing.md"; then
  pass "write-from-targets: the description and the guide's row follow"
else
  fail "write-from-targets: the description and the guide's row follow" \
    "$(grep '"windows-x64"' "$copy/CMakePresets.json")"
fi

# An earlier row for the same presets and host shadows the Wine row, by the reader's first-match
# rule: every reader follows it, none reads past it.
cp "$copy/hosts.tsv" "$work/hosts.tsv"
sed -i 's/^windows-x64 windows-x64-clang\tnowhere\twine\t.*$/windows-x64 windows-x64-clang\tamd64\temulator\t-\twine\tthe case shadows the next row\n&/' \
  "$copy/hosts.tsv"
sed -i 's/^\(windows-x64 windows-x64-clang\)\tnowhere\twine\t/\1\tamd64\twine\t/' "$copy/hosts.tsv"
(cd "$copy" && python3 tools/write-from-targets)
shadowed=$(cd "$copy" && tools/hosts --preset windows-x64 --host amd64 runs)
wine64=$(cd "$copy" && tools/setup --names test | grep -c '^wine64$')
if [ "$shadowed" = emulator ] && [ "$wine64" -eq 0 ] &&
  grep -q '"windows-x64", "displayName": "[^"]*under Wine on no hosts"' "$copy/CMakePresets.json"; then
  pass "a shadowed row: the reader, the set-up and the presets' description all take the first"
else
  fail "a shadowed row: the reader, the set-up and the presets' description all take the first" \
    "runs $shadowed, wine64 $wine64, $(grep '"windows-x64"' "$copy/CMakePresets.json")"
fi
cp "$work/hosts.tsv" "$copy/hosts.tsv"

# A row short of a field: the reader names the line, and a caller fails through it.
sed -i '$ s/\t[^\t]*$//' "$copy/hosts.tsv"
if output=$(cd "$copy" && tools/hosts presets 2>&1); then
  fail "a broken table fails the reader" "status 0"
elif grep -q "hosts.tsv: line [0-9]* has 5 fields, the header 6" <<<"$output"; then
  pass "a broken table fails the reader, naming the line"
else
  fail "a broken table fails the reader, naming the line" "$output"
fi
if (cd "$copy" && tools/setup --names test >/dev/null 2>&1); then
  fail "a broken table fails tools/setup"
else
  pass "a broken table fails tools/setup"
fi
finish
