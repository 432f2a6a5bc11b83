# shellcheck shell=bash
# The shell tests' shared reporting, sourced by each: one "ok"/"not ok" line per check and a
# closing "N passed, N failed" line; `finish` exits non-zero when any check failed.
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() { failed=$((failed + 1)); echo "not ok - $1${2:+: $2}"; }
# expect_runs_silently COMMAND...: with the argument 0 and with x5 (no number), the command (a
# program, with any runner before it) ends by itself with status 0 and writes nothing.
expect_runs_silently() {
  local argument output status
  for argument in 0 x5; do
    output=$("$@" "$argument" 2>&1)
    status=$?
    if [ $status -eq 0 ] && [ -z "$output" ]; then
      pass "runs with $argument"
    else
      fail "runs with $argument" "status $status, output [$output]"
    fi
  done
}
# copy_tracked SOURCE_DIR DEST: the files git tracks in SOURCE_DIR, copied into DEST (which must
# exist), for the tests that change a copy of the tree.
copy_tracked() {
  git -C "$1" ls-files -z | tar -C "$1" --null -T - -cf - | tar -C "$2" -xf -
}
finish() {
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
