# shellcheck shell=bash
# For the package tests, after tests/checks.sh:
# packed_twice BUILD_DIR WORK GENERATOR FILE PAUSE: BUILD_DIR's package by CPack's GENERATOR (-
# for the build's own), packed into WORK/1 and again, PAUSE seconds later, into WORK/2, so that a
# time in it would show. Passes when WORK/1 holds FILE, as release-files.tsv names it, and when
# the two packs are the same bytes (so tools/release packs once); returns 1 when there is no FILE
# to test further.
packed_twice() {
  local build=$1 work=$2 generator=$3 file=$4 pause=$5 round
  local chosen=()
  [ "$generator" = - ] || chosen=(-G "$generator")
  rm -rf "$work"
  for round in 1 2; do
    [ "$round" -eq 1 ] || sleep "$pause"
    cpack --config "$build/CPackConfig.cmake" "${chosen[@]}" -B "$work/cpack" \
      -D CPACK_OUTPUT_FILE_PREFIX="$work/$round" >"$work.log" 2>&1 ||
      fail "cpack $generator" "$(cat "$work.log")"
  done
  if [ ! -f "$work/1/$file" ]; then
    fail "packed as $file" "$(ls "$work/1" 2>&1)"
    return 1
  fi
  pass "packed as $file"
  if cmp "$work/1/$file" "$work/2/$file"; then
    pass "reproducible: packed again ${pause} s later, the same bytes"
  else
    fail "reproducible: packed again ${pause} s later, the same bytes"
  fi
}
