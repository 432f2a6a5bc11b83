#!/usr/bin/env bash
# tools/verdict, the one judge of a preset's record, on CTest's own records (from a small project
# of every test a plan names, each passing, failing, skipped or disabled as the case wants) in a
# copy of the tree, for an amd64 host: a record of the plan as planned passes, naming what it
# left not run as hosts.tsv allows; a test failed, disabled, skipped or missing, one that no row
# of the plan names, one that hosts.tsv leaves not run but that ran, a way of running that is
# not the table's, no record, no way and a record that is not XML each fail, naming it; a failed
# test's own output is shown. Every fault, not only the first, is named.
# Usage: verdict_test.sh SOURCE_DIR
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

# Every test any plan here names, and one that none does.
plans=$(for way in "linux-riscv64 qemu-user" "linux-riscv64 native" "linux-ppc64 qemu-user" \
  "windows-x64 emulator"; do
  read -r preset runs <<<"$way"
  (cd "$copy" && tools/verdict --plan "$preset" "$runs") || echo "the plan of $way failed" >&2
done)
mkdir -p "$work/project"
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(records NONE)"
  echo "enable_testing()"
  mapfile -t tests <<<"$(cut -f1 <<<"$plans" | sort -u)"
  for test in "${tests[@]}" stray; do
    echo "add_test(NAME $test COMMAND sh -c [[echo \"$test's own words\"
      case \" \$FAIL \" in *\" $test \"*) exit 1 ;; esac
      case \" \$SKIP \" in *\" $test \"*) exit 77 ;; esac]])"
    echo "set_tests_properties($test PROPERTIES SKIP_RETURN_CODE 77)"
  done
  # shellcheck disable=SC2016 # CMake's variable, not the shell's
  echo 'if(DISABLED)
  set_tests_properties(${DISABLED} PROPERTIES DISABLED TRUE)
endif()'
} >"$work/project/CMakeLists.txt"

# judged NAME PRESET RUNS STATUS LINE [VARIABLE=VALUE...]: the record of PRESET's plan where
# its programs run as RUNS, but for what the variables change (FAIL, SKIP, DISABLED name tests;
# RUN one the plan has not run, DROP one left out, ADD one added), in a build that says it runs
# so; tools/verdict ends with STATUS and prints LINE.
judged() {
  local name=$1 preset=$2 runs=$3 status=$4 line=$5 plan names output got
  shift 5
  local FAIL="" SKIP="" DISABLED="" RUN="" DROP="" ADD=""
  [ $# -eq 0 ] || local "$@"
  plan=$(cd "$copy" && tools/verdict --plan "$preset" "$runs")
  SKIP+=" $(awk -F '\t' -v run="$RUN" '$2 == "notrun" && $1 != run { print $1 }' <<<"$plan" |
    paste -sd' ')"
  names=$(awk -F '\t' -v drop="$DROP" '$1 != drop { print $1 }' <<<"$plan" | paste -sd'|')
  [ -z "$ADD" ] || names+="|$ADD"
  rm -rf "$work/records" "$copy/build/$preset"
  mkdir -p "$copy/build/$preset"
  cmake -S "$work/project" -B "$work/records" -DDISABLED="$DISABLED" >/dev/null ||
    fail "$name: the records' project"
  FAIL=$FAIL SKIP=$SKIP ctest --test-dir "$work/records" -R "^($names)\$" \
    --output-junit "$copy/build/$preset/junit.xml" >/dev/null 2>&1
  echo "$runs" >"$copy/build/$preset/runs.txt"
  output=$(cd "$copy" && tools/verdict "$preset" 2>&1)
  got=$?
  if [ $got -eq "$status" ] && [ "$output" = "$line" ]; then
    pass "$name"
  else
    fail "$name" "status $got, [$output]"
  fi
}

judged "as planned: passed" linux-riscv64 qemu-user 0 ""
judged "as planned, with what hosts.tsv leaves not run: passed, naming it" linux-ppc64 \
  qemu-user 0 own_kernel
judged "natively, as planned without the emulator's tests: passed" linux-riscv64 native 0 ""
judged "a failed test" linux-riscv64 qemu-user 1 "failed: checker" FAIL=checker
judged "a disabled test" linux-riscv64 qemu-user 1 "disabled where it should run: own_kernel" \
  DISABLED=own_kernel
judged "a skipped test" linux-riscv64 qemu-user 1 "not run where it should run: qemu_cpu" \
  SKIP=qemu_cpu
judged "a missing test" linux-riscv64 qemu-user 1 "missing from its record: own_kernel" \
  DROP=own_kernel
judged "a test no row names" linux-riscv64 qemu-user 1 \
  "in no row of tests/required.tsv: stray" ADD=stray
judged "a test hosts.tsv leaves not run, but run" linux-ppc64 qemu-user 1 \
  "not registered as not run, as hosts.tsv says: own_kernel" RUN=own_kernel
judged "a way that is not the table's" windows-x64 emulator 1 \
  "runs emulator, where hosts.tsv says wine"
judged "every fault named" linux-riscv64 qemu-user 1 \
  "failed: checker; missing from its record: own_kernel; in no row of tests/required.tsv: stray" \
  FAIL=checker DROP=own_kernel ADD=stray

# A failed test's own output, and no passing test's.
FAIL=doc_rules ctest --test-dir "$work/records" -R '^(doc_rules|unit)$' \
  --output-junit "$copy/build/linux-riscv64/junit.xml" >/dev/null 2>&1
output=$(cd "$copy" && tools/verdict --output linux-riscv64)
if grep -qx -- "--- doc_rules failed:" <<<"$output" && grep -qF "doc_rules's own words" <<<"$output" &&
  ! grep -qF "unit's own words" <<<"$output"; then
  pass "--output: the failed test's own output"
else
  fail "--output: the failed test's own output" "$output"
fi

# No record, no way, and a record that is not XML.
rm "$copy/build/linux-riscv64/junit.xml"
output=$(cd "$copy" && tools/verdict linux-riscv64)
if [ $? -eq 1 ] && [ "$output" = "no CTest record" ]; then pass "no record"; else fail "no record" "$output"; fi
rm "$copy/build/linux-riscv64/runs.txt"
output=$(cd "$copy" && tools/verdict linux-riscv64)
if [ $? -eq 1 ] && [ "$output" = "not configured" ]; then pass "no way"; else fail "no way" "$output"; fi
echo qemu-user >"$copy/build/linux-riscv64/runs.txt"
echo "not a record" >"$copy/build/linux-riscv64/junit.xml"
output=$(cd "$copy" && tools/verdict linux-riscv64)
if [ $? -eq 2 ] && [[ $output == "its CTest record is unreadable"* ]]; then
  pass "a record that is not XML"
else
  fail "a record that is not XML" "$output"
fi
finish
