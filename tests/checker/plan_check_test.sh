#!/usr/bin/env bash
# plan_check.py against runs made up to break each of its rules, on a plan of its own: a group of
# two checks that runs, one skipped here, and one that only the other build has. A run as planned
# passes; each run that differs from the plan, in a check, a count, a skip or the plan line,
# fails. The checker cannot be made to break them on purpose, so that no rule can vanish.
# Usage: plan_check_test.sh PYTHON PLAN_CHECK
set -u
python=$1
plan_check=$2
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
  "# group" checks builds native qemu-user own-kernel \
  twice 2 all run run run \
  skipped 1 all "not here" run run \
  other 1 libc run run run >"$work/plan.tsv"

ok_twice=$'ok - twice: one\nok - twice: two'
skip=$'ok - skipped # SKIP not here'
# name, want (pass or fail), status, output
cases=(
  "as planned" pass 0 "$ok_twice"$'\n'"$skip"$'\n1..3'
  "a check failed" fail 1 $'ok - twice: one\nnot ok - twice: two\n'"$skip"$'\n1..3'
  "one check of two" fail 0 $'ok - twice: one\n'"$skip"$'\n1..2'
  "a group that runs skipped" fail 0 $'ok - twice # SKIP not handed\n'"$skip"$'\n1..2'
  "a group that runs, and skipped too" fail 0 "$ok_twice"$'\nok - twice # SKIP not handed\n'"$skip"$'\n1..4'
  "a skipped group run" fail 0 "$ok_twice"$'\nok - skipped: ran\n1..3'
  "a skip for another reason" fail 0 "$ok_twice"$'\nok - skipped # SKIP another\n1..3'
  "the other build's group" fail 0 "$ok_twice"$'\n'"$skip"$'\nok - other: ran\n1..4'
  "a check of no group" fail 0 "$ok_twice"$'\n'"$skip"$'\nok - nowhere: ran\n1..4'
  "no plan line" fail 0 "$ok_twice"$'\n'"$skip"
  "a plan line that miscounts" fail 0 "$ok_twice"$'\n'"$skip"$'\n1..4'
  "as planned, but a failed status" fail 3 "$ok_twice"$'\n'"$skip"$'\n1..3'
  "nothing at all" fail 0 ""
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  name=${cases[i]} want=${cases[i + 1]} status=${cases[i + 2]}
  printf '%s\n' "${cases[i + 3]}" >"$work/output"
  # The made-up checker: prints the case's run, and ends with its status.
  printf '#!/bin/sh\ncat "%s"\nexit %s\n' "$work/output" "$status" >"$work/checker"
  chmod +x "$work/checker"
  "$python" "$plan_check" "$work/plan.tsv" native "own start-up" -- "$work/checker" \
    >"$work/report" 2>&1
  checked=$?
  got=pass
  [ $checked -eq 0 ] || got=fail
  if [ "$got" = "$want" ]; then
    pass "$name: ${want}s"
  else
    fail "$name: ${want}s" "$(cat "$work/report")"
  fi
done
finish
