#!/usr/bin/env bash
# tools/test, the command CI runs, with a stand-in cmake first on PATH (and a dpkg-query that finds
# every package installed, so that its set-up installs nothing): one preset fails, one passes
# with a test that CTest reported not run where its table of tests that may be not run allows it,
# one passes. The summary shows each as it went, with the "not run here" note, every preset runs
# although one failed, and the status is non-zero; the failed one's failed test's own output is
# shown (and no later test's), with its log's path, and each preset's output is in its log only.
# Every test not run where the table does not allow it on this host fails its preset. Several
# presets at once run every one, each with at most three lines, and the images only after the
# others have ended, whatever the order given; -j 1 and DELAY_TEST_JOBS=1 run them in order, and
# a count of 0 is refused. Each preset runs once however often named. A preset that ends without
# its verdict (killed), or whose record or hosts.tsv cannot be read, fails, and the table still
# closes (a hosts.tsv broken before the run stops it at the set-up); a preset's old record or
# verdict is never shown. A row whose compiler is not there is shown as
# not available here, and stops nothing. Then, for an amd64 and an arm64 host (DELAY_HOST_ARCH),
# that it runs tools/presets' by default, and ends by packing the release from those builds
# (tools/release --tested --scratch), whose failure fails it.
# Usage: test_command_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project" "$work/bin"
mkdir -p "$work/project/tests"
cp -r "$source_dir/tools" "$source_dir/targets.tsv" "$source_dir/hosts.tsv" "$source_dir/CMakePresets.json" \
  "$work/project/"
cp "$source_dir/tests/required.tsv" "$work/project/tests/"
# apt as Debian's answers it (tests/tools/apt_stand_ins.sh): the archive has the test set, all
# of it installed, unless a case says otherwise. Its dpkg names the host, amd64, whatever this
# machine is.
# shellcheck source=tests/tools/apt_stand_ins.sh
source "$(dirname "$0")/apt_stand_ins.sh"
apt_stand_ins "$work/bin" "$work/state"
host=$("$work/bin/dpkg" --print-architecture)
# Every row's cross compiler, as the set-up would leave it: tools/test looks for it to tell
# whether the row is available, and this machine's apt may lack one (ppc64's on arm64).
triplets=$("$source_dir/tools/targets" triplet)
for triplet in $triplets; do
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/$triplet-g++"
done
# The project's own table of how presets are tested (hosts.tsv), with rows of the cases first:
# linux-s390x may leave own_kernel not run on any host, linux-armhf on this host only,
# linux-ppc64el on another host only.
awk -F '\t' -v OFS='\t' -v host="$host" '
  /^#/ || done { print; next }
  { print
    print "linux-s390x", "*", "probed", "-", "own_kernel", "the case allows it"
    print "linux-armhf", "nowhere " host, "probed", "-", "own_kernel", "the case allows it on this host"
    print "linux-ppc64el", "nowhere", "probed", "-", "own_kernel", "the case allows it on another host"
    done = 1 }' "$source_dir/hosts.tsv" >"$work/project/hosts.tsv"
# The release's part is tools/release's own test: here a stand-in that says how it was called.
cat >"$work/project/tools/release" <<'STAND_IN'
#!/usr/bin/env bash
echo "$*" >>"$STAND_IN_RAN.release"
exit "${STAND_IN_RELEASE_STATUS:-0}"
STAND_IN
cat >"$work/bin/cmake" <<'STAND_IN'
#!/usr/bin/env bash
# cmake --workflow --preset NAME, as far as tools/test can tell.
preset=$3
echo "$preset" >>"$STAND_IN_RAN"
echo "start $preset" >>"$STAND_IN_RAN.events"
mkdir -p "build/$preset"
echo "how $preset was tested" >"build/$preset/tested-how.txt"
echo "Test project build/$preset"
# A build that fails before any test: no record.
[ "$preset" != "${STAND_IN_NO_RECORD:-}" ] || { echo "the build's own error"; exit 2; }
# Killed before its verdict: the run that started this stand-in ends with it.
[ "$preset" != "${STAND_IN_KILLED:-}" ] || kill -KILL "$PPID"
# The table of how presets are tested broken while the run goes on: a row short of a field.
[ "$preset" != "${STAND_IN_BREAKS_TABLE:-}" ] || sed -i '$ s/\t[^\t]*$//' hosts.tsv
# How its programs run, as the build states it: hosts.tsv's way, qemu-user where the kernel decides.
runs=$(tools/hosts --preset "$preset" --host "${DELAY_HOST_ARCH:-$(dpkg --print-architecture)}" runs)
[ "$runs" != probed ] || runs=qemu-user
echo "$runs" >"build/$preset/runs.txt"
# CTest's record, as the test presets have it write: every test of the plan as planned
# (tools/verdict --plan), but for what the case wants: doc_rules failed, the tests
# STAND_IN_SKIPPED not run.
if [ "$preset" = "${STAND_IN_BAD_RECORD:-}" ]; then
  mkdir -p "build/$preset/junit.xml"
else
  skipped=" "
  [ "$preset" != "${STAND_IN_SKIPS:-}" ] || skipped=" ${STAND_IN_SKIPPED:-own_kernel} "
  plan=$(tools/verdict --plan "$preset" "$runs")
  {
    echo '<testsuite name="delay">'
    while IFS=$'\t' read -r test status; do
      [[ $skipped != *" $test "* ]] || status=notrun
      if [ "$test" = doc_rules ] && [ "$preset" = "${STAND_IN_FAILS:-}" ]; then
        echo '	<testcase name="doc_rules" classname="doc_rules" time="0.1" status="fail">'
        echo '		<failure message=""/>'
        echo '		<system-out>the failed test&apos;s own words &lt;here&gt; &amp;lt;as written&amp;gt;</system-out>'
        echo '	</testcase>'
        continue
      fi
      echo "	<testcase name=\"$test\" classname=\"$test\" time=\"0.1\" status=\"$status\">"
      if [ "$status" = notrun ]; then
        echo '		<skipped message="SKIP_RETURN_CODE=77"/>'
      else
        echo '		<system-out>a passing test&apos;s words</system-out>'
      fi
      echo '	</testcase>'
    done <<<"$plan"
    echo '</testsuite>'
  } >"build/$preset/junit.xml"
fi
[ "$preset" = "${STAND_IN_FAILS:-}" ] && { echo "Errors while running CTest"; exit 8; }
# Long enough for presets run at once to overlap.
sleep "${STAND_IN_SECONDS:-0}"
echo "end $preset" >>"$STAND_IN_RAN.events"
exit 0
STAND_IN
all_installed() {
  (cd "$work/project" && DELAY_HOST_ARCH=amd64 tools/setup --names test) >"$work/state/archive"
  cp "$work/state/archive" "$work/state/installed"
  rm -f "$work/state/updated"
}
all_installed
chmod +x "$work/bin/"*
run_test_command() {
  : >"$work/ran"
  : >"$work/ran.events"
  rm -f "$work/ran.release"
  (cd "$work/project" && PATH="$work/bin:$PATH" STAND_IN_RAN="$work/ran" tools/test "$@" 2>&1)
}

output=$(STAND_IN_FAILS=linux-armhf STAND_IN_SKIPS=linux-s390x run_test_command -j 1 release \
  linux-armhf linux-s390x)
status=$?
if [ $status -ne 0 ]; then pass "non-zero status when a preset fails"; else fail "status 0 with a failed preset"; fi
summary=$(sed -n '/^target  *outcome/,$p' <<<"$output")
for row in "^release +passed +[0-9]+ s  how release was tested$" \
  "^linux-armhf +FAILED +[0-9]+ s  how linux-armhf was tested; failed: doc_rules$" \
  "^linux-s390x +passed +[0-9]+ s  how linux-s390x was tested; not run here: own_kernel$"; do
  if grep -Eq -- "$row" <<<"$summary"; then pass "summary row $row"; else fail "summary row $row" "$summary"; fi
done
if [ "$(paste -sd' ' "$work/ran")" = "release linux-armhf linux-s390x" ]; then
  pass "every preset ran, in order"
else
  fail "every preset ran, in order" "$(paste -sd' ' "$work/ran")"
fi
if grep -qF "the failed test's own words <here> &lt;as written&gt;" <<<"$output" &&
  ! grep -qF "a passing test's words" <<<"$output" &&
  grep -qF "linux-armhf: the whole output is in build/linux-armhf.log" <<<"$output" &&
  ! grep -q "Test project build/" <<<"$output" &&
  grep -q "Test project build/release" "$work/project/build/release.log"; then
  pass "a failed preset shows its failed test's output and its log; the output is in the logs"
else
  fail "a failed preset shows its failed test's output and its log; the output is in the logs" "$output"
fi

if [ ! -e "$work/ran.release" ]; then
  pass "presets named: no release packed"
else
  fail "presets named: no release packed" "$(cat "$work/ran.release")"
fi

# Several at once: every preset runs, each shows at most three lines before the table, and the
# images, named first, start only after every other preset has ended.
several=(images release release-clang windows linux-armhf linux-s390x)
output=$(STAND_IN_FAILS=none STAND_IN_SKIPS=none STAND_IN_SECONDS=1 run_test_command -j 3 \
  "${several[@]}")
status=$?
lines=$(sed '/^target  *outcome/,$d' <<<"$output" | grep -c '^\[')
events=$(paste -sd' ' "$work/ran.events")
if [ $status -eq 0 ] && [ "$(sort "$work/ran" | paste -sd' ')" = "$(printf '%s\n' "${several[@]}" | sort | paste -sd' ')" ] &&
  [ "$lines" -le $((3 * ${#several[@]})) ]; then
  pass "-j 3: every preset, three lines each at most"
else
  fail "-j 3: every preset, three lines each at most" "status $status: $output"
fi
# The first three overlap: all three start before any ends. The images start after every other
# preset's end.
if [ "$(head -3 "$work/ran.events" | grep -c '^start ')" -eq 3 ] &&
  [[ $events == *"end "*" start images end images" ]] &&
  [ "$(sed -n '/^start images$/,$p' "$work/ran.events" | grep -c '^end ')" -eq 1 ]; then
  pass "-j 3: three at once, the images after the others"
else
  fail "-j 3: three at once, the images after the others" "$events"
fi
# not_run_case NAME OUTCOME PRESET SKIPPED ROW: tools/test of PRESET alone, which leaves SKIPPED
# not run, ends as OUTCOME (passed, status 0, or FAILED) and its row ends with ROW.
not_run_case() {
  local name=$1 outcome=$2 preset=$3 skipped=$4 row=$5 output status ended=FAILED
  output=$(STAND_IN_SKIPS=$preset STAND_IN_SKIPPED=$skipped run_test_command "$preset")
  status=$?
  [ $status -ne 0 ] || ended=passed
  if [ "$ended" = "$outcome" ] &&
    grep -Eq "^$preset +$outcome .*; $row\$" <<<"$output"; then
    pass "$name"
  else
    fail "$name" "status $status: $output"
  fi
}
# The same not-run test where no row allows it: the preset fails, and the summary says why. Every
# test not run is held to the table, not only the first; a row holds on its hosts only.
not_run_case "a test not run where it should run fails its preset" FAILED release checker \
  "not run where it should run: checker"
not_run_case "a second test not run where it should run fails its preset" FAILED linux-s390x \
  "own_kernel unit" "not run where it should run: unit"
not_run_case "a row of this host allows its test not run" passed linux-armhf own_kernel \
  "not run here: own_kernel"
not_run_case "a row of another host allows nothing here" FAILED linux-ppc64el own_kernel \
  "not run where it should run: own_kernel"

# A broken hosts.tsv: before the run it stops the set-up, and so the command; broken during the
# run, it fails the preset whose rule it can no longer read.
cp "$work/project/hosts.tsv" "$work/hosts.tsv"
sed -i '$ s/\t[^\t]*$//' "$work/project/hosts.tsv"
output=$(run_test_command release)
status=$?
if [ $status -ne 0 ] && [ ! -s "$work/ran" ] && grep -q "hosts.tsv: line" <<<"$output"; then
  pass "a broken hosts.tsv stops it before any preset"
else
  fail "a broken hosts.tsv stops it before any preset" "status $status: $output"
fi
cp "$work/hosts.tsv" "$work/project/hosts.tsv"
output=$(STAND_IN_BREAKS_TABLE=release run_test_command release)
status=$?
if [ $status -ne 0 ] && grep -Eq "^release +FAILED .*; hosts.tsv unreadable$" <<<"$output"; then
  pass "a hosts.tsv broken during the run fails the preset"
else
  fail "a hosts.tsv broken during the run fails the preset" "status $status: $output"
fi
cp "$work/hosts.tsv" "$work/project/hosts.tsv"

# How many at once: a count of 0, by either way, is refused before anything runs; one at a time
# by DELAY_TEST_JOBS runs each after the other, in order.
for way in "-j 0" "DELAY_TEST_JOBS=0"; do
  if [ "$way" = "-j 0" ]; then
    output=$(run_test_command -j 0 release)
  else
    output=$(DELAY_TEST_JOBS=0 run_test_command release)
  fi
  status=$?
  if [ $status -eq 2 ] && [ ! -s "$work/ran" ] && grep -q "count of 1 or more" <<<"$output"; then
    pass "$way refused"
  else
    fail "$way refused" "status $status: $output"
  fi
done
output=$(STAND_IN_SECONDS=1 DELAY_TEST_JOBS=1 run_test_command release linux-armhf windows)
events=$(paste -sd' ' "$work/ran.events")
if [ "$events" = "start release end release start linux-armhf end linux-armhf start windows end windows" ]; then
  pass "DELAY_TEST_JOBS=1: one after another, in order"
else
  fail "DELAY_TEST_JOBS=1: one after another, in order" "$events"
fi
output=$(run_test_command -j 1 release linux-armhf release)
if [ "$(paste -sd' ' "$work/ran")" = "release linux-armhf" ] &&
  [ "$(grep -Ec '^release +passed' <<<"$output")" -eq 1 ]; then
  pass "a preset named twice runs once"
else
  fail "a preset named twice runs once" "ran [$(paste -sd' ' "$work/ran")]: $output"
fi

# What a preset leaves behind is never taken for its verdict: a run killed before its verdict,
# beside an earlier run's passed row, fails; so does a record that cannot be read; and a build
# that fails before its tests shows its own log, not an earlier run's failed test. Each time the
# table still closes.
mkdir -p "$work/project/build/linux-armhf"
echo "linux-armhf       passed      1 s  an earlier run" >"$work/project/build/linux-armhf.row"
output=$(STAND_IN_KILLED=linux-armhf run_test_command release linux-armhf)
status=$?
if [ $status -ne 0 ] && grep -Eq "^linux-armhf +FAILED .*ended without a verdict" <<<"$output" &&
  ! grep -q "an earlier run" <<<"$output" && grep -Eq "^release +passed" <<<"$output"; then
  pass "a killed preset fails, its old row unread, and the table closes"
else
  fail "a killed preset fails, its old row unread, and the table closes" "status $status: $output"
fi
output=$(STAND_IN_BAD_RECORD=linux-armhf run_test_command release linux-armhf)
status=$?
if [ $status -ne 0 ] && grep -Eq "^linux-armhf +FAILED .*its CTest record is unreadable" <<<"$output" &&
  grep -Eq "^release +passed" <<<"$output"; then
  pass "an unreadable record fails its preset, and the table closes"
else
  fail "an unreadable record fails its preset, and the table closes" "status $status: $output"
fi
rm -rf "$work/project/build/linux-armhf/junit.xml"
STAND_IN_FAILS=linux-armhf run_test_command linux-armhf >/dev/null
sed -i 's/the failed test&apos;s own words/an earlier failure/' "$work/project/build/linux-armhf/junit.xml"
output=$(STAND_IN_NO_RECORD=linux-armhf run_test_command linux-armhf)
status=$?
if [ $status -ne 0 ] && grep -q "the build's own error" <<<"$output" &&
  ! grep -q "an earlier failure" <<<"$output"; then
  pass "a failed build shows its log, not an earlier record"
else
  fail "a failed build shows its log, not an earlier record" "status $status: $output"
fi

# A set-up that fails (a package that the archive lacks, so apt-get fails with 100) stops it
# there, with that status, before any preset; only the set-up's status 3 (not root) goes on.
grep -vx strace "$work/state/installed" >"$work/state/kept"
mv "$work/state/kept" "$work/state/installed"
sed -i '/^strace$/d' "$work/state/archive"
output=$(run_test_command release)
status=$?
if [ $status -eq 100 ] && [ ! -s "$work/ran" ]; then
  pass "a failed set-up stops it, with the set-up's status"
else
  fail "a failed set-up stops it, with the set-up's status" "status $status, ran [$(cat "$work/ran")]"
fi
all_installed

# A package of the i386 architecture missing: the set-up adds the architecture where dpkg has it
# not yet, and only there.
for foreign in "" i386; do
  all_installed
  sed -i '/:i386$/d' "$work/state/installed"
  : >"$work/state/log"
  STAND_IN_FOREIGN=$foreign run_test_command release >/dev/null
  added=$(grep -c "^dpkg --add-architecture i386$" "$work/state/log")
  want=1
  [ -z "$foreign" ] || want=0
  if [ "$added" -eq $want ]; then
    pass "foreign architectures [$foreign]: i386 added $added times"
  else
    fail "foreign architectures [$foreign]: i386 added $added times" "$(cat "$work/state/log")"
  fi
done
all_installed

# A made-up row, with a libc preset, whose cross compiler this host's apt lacks: both its presets
# are shown as not available here, never built, and no failure of the others; as root and, where
# the set-up only says what it would install, without root.
awk -F '\t' -v OFS='\t' '/^#/ { print; next }
  !header { for (i = 1; i <= NF; i++) at[$i] = i; header = 1; print; next }
  $at["debian"] == "s390x" { $at["debian"] = "nowhere"; $at["preset"] = "linux-nowhere"
    $at["libc_preset"] = "linux-nowhere-libc"; $at["triplet"] = "nowhere-linux-gnu"
    $at["compiler"] = "g++-nowhere-linux-gnu" } 1' "$source_dir/targets.tsv" >"$work/project/targets.tsv"
for uid in 0 1000; do
  all_installed
  grep -vx -e g++-nowhere-linux-gnu -e cpio "$work/state/installed" >"$work/state/kept"
  mv "$work/state/kept" "$work/state/installed"
  sed -i '/^g++-nowhere-linux-gnu$/d' "$work/state/archive"
  output=$(STAND_IN_UID=$uid run_test_command release linux-nowhere linux-nowhere-libc)
  status=$?
  if [ $status -eq 0 ] && [ "$(paste -sd' ' "$work/ran")" = release ] &&
    grep -Eq "^linux-nowhere +n/a +- +not available here: no g\+\+-nowhere-linux-gnu" <<<"$output" &&
    grep -Eq "^linux-nowhere-libc +n/a +- +not available here" <<<"$output"; then
    pass "uid $uid: a row without its compiler: both presets not available here, and nothing else stops"
  else
    fail "uid $uid: a row without its compiler: both presets not available here, and nothing else stops" \
      "status $status: $output"
  fi
done
# The same row, with the compiler in the archive: the set-up installs it, it is looked for after
# the set-up, and the row runs.
all_installed
sed -i '/^g++-nowhere-linux-gnu$/d' "$work/state/installed"
echo "g++-nowhere-linux-gnu nowhere-linux-gnu-g++" >"$work/state/provides"
output=$(run_test_command linux-nowhere)
if [ "$(paste -sd' ' "$work/ran")" = linux-nowhere ]; then
  pass "a row whose compiler the set-up installs runs"
else
  fail "a row whose compiler the set-up installs runs" "$output"
fi
rm -f "$work/bin/nowhere-linux-gnu-g++" "$work/state/provides"
all_installed
cp "$source_dir/targets.tsv" "$work/project/targets.tsv"

# Every preset of the host, but one row's compiler not in this host's apt (its triplet one that
# no compiler on this machine has): the others run, and no release is packed from a run that
# lacks a row.
awk -F '\t' -v OFS='\t' '/^#/ { print; next }
  !header { for (i = 1; i <= NF; i++) at[$i] = i; header = 1; print; next }
  $at["debian"] == "s390x" { $at["triplet"] = "s390x-nowhere-linux-gnu" } 1' \
  "$source_dir/targets.tsv" >"$work/project/targets.tsv"
grep -vx g++-s390x-linux-gnu "$work/state/installed" >"$work/state/kept"
mv "$work/state/kept" "$work/state/installed"
sed -i '/^g++-s390x-linux-gnu$/d' "$work/state/archive"
output=$(DELAY_HOST_ARCH=amd64 run_test_command)
if [ ! -e "$work/ran.release" ] && grep -Eq "^linux-s390x +n/a " <<<"$output" &&
  grep -Eq "^release files +n/a +- +not packed: a preset is not available here" <<<"$output"; then
  pass "a host without a row's compiler: no release packed"
else
  fail "a host without a row's compiler: no release packed" "$(cat "$work/ran.release" 2>/dev/null): $output"
fi
cp "$source_dir/targets.tsv" "$work/project/targets.tsv"
all_installed

# For each kind of host, by default the presets that tools/presets names for it (presets_test
# checks which those are), the images last.
for host in amd64 arm64; do
  want=$(cd "$source_dir" && DELAY_HOST_ARCH=$host tools/presets test | sort | paste -sd' ' -)
  DELAY_HOST_ARCH=$host run_test_command >/dev/null
  ran=$(sort "$work/ran" | paste -sd' ' -)
  if [ -n "$want" ] && [ "$ran" = "$want" ]; then
    pass "$host host: the presets that tools/presets names"
  else
    fail "$host host: the presets that tools/presets names" "ran [$ran], want [$want]"
  fi
  if [ "$(tail -1 "$work/ran")" = images ]; then pass "$host host: images last"; else fail "$host host: images last"; fi
done
# Every preset tested: then the release, from those builds, into a scratch folder; its failure
# is the command's.
for release_status in 0 1; do
  output=$(STAND_IN_RELEASE_STATUS=$release_status DELAY_HOST_ARCH=amd64 run_test_command)
  status=$?
  called=$(cat "$work/ran.release" 2>/dev/null)
  outcome=passed
  [ $release_status -eq 0 ] || outcome=FAILED
  if [ "$called" = "--tested --scratch build/release-check" ] &&
    [ $((status != 0)) -eq $((release_status != 0)) ] &&
    grep -Eq "^release files +$outcome" <<<"$output"; then
    pass "every preset: the release packed from its builds, status $release_status followed"
  else
    fail "every preset: the release packed from its builds, status $release_status followed" \
      "called [$called], status $status: $output"
  fi
done

finish
