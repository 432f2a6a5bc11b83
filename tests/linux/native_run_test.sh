#!/usr/bin/env bash
# A Linux cross build's runner against what this machine's kernel does with the built program:
# where the kernel runs it directly (no emulator; it is static, so it needs nothing of the
# target's here), the tests must have run natively, with no runner; where the kernel refuses it,
# they must have run under the emulator. Whatever a table or a list says.
# Usage: native_run_test.sh DELAY [RUNNER]
set -u
delay=$1
runner=${2:-}
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

if "$delay" 0 >/dev/null 2>&1; then
  if [ -z "$runner" ]; then
    pass "this kernel runs the program, and the tests ran natively"
  else
    fail "this kernel runs the program" "the tests ran under $runner instead, so the checks that only a real kernel gives were left out"
  fi
else
  if [ -n "$runner" ]; then
    pass "this kernel cannot run the program, and the tests ran under $runner"
  else
    fail "this kernel cannot run the program" "and the tests had no emulator"
  fi
fi
finish
