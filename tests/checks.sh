# shellcheck shell=bash
# The shell tests' shared reporting, sourced by each: one "ok"/"not ok" line per check and a
# closing "N passed, N failed" line; `finish` exits non-zero when any check failed.
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() { failed=$((failed + 1)); echo "not ok - $1${2:+: $2}"; }
finish() {
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
