#!/usr/bin/env bash
# tools/test, the command CI runs, with a stand-in cmake first on PATH (and a dpkg-query that finds
# every package installed, so that its set-up installs nothing): one preset fails, one passes
# with a test that CTest reported not run, one passes. The summary shows each as it went, with
# the "not run here" note, every preset runs although one failed, and the status is non-zero.
# A row whose compiler is not there is shown as not available here, and stops nothing. Then, for
# an amd64 and an arm64 host (DELAY_HOST_ARCH), which presets it runs by default.
# Usage: test_command_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project" "$work/bin"
cp -r "$source_dir/tools" "$source_dir/targets.tsv" "$work/project/"
cat >"$work/bin/cmake" <<'STAND_IN'
#!/usr/bin/env bash
# cmake --workflow --preset NAME, as far as tools/test can tell.
preset=$3
echo "$preset" >>"$STAND_IN_RAN"
mkdir -p "build/$preset"
echo "how $preset was tested" >"build/$preset/tested-how.txt"
echo "Test project build/$preset"
# CTest's record, as the test presets have it write: one test run, one not.
{
  echo '<testsuite name="delay">'
  echo '	<testcase name="unit" classname="unit" time="0.1" status="run">'
  echo '	</testcase>'
  if [ "$preset" = "$STAND_IN_SKIPS" ]; then
    echo '	<testcase name="own_kernel" classname="own_kernel" time="0.1" status="notrun">'
    echo '		<skipped message="SKIP_RETURN_CODE=77"/>'
    echo '	</testcase>'
  fi
  echo '</testsuite>'
} >"build/$preset/junit.xml"
[ "$preset" = "$STAND_IN_FAILS" ] && { echo "Errors while running CTest"; exit 8; }
exit 0
STAND_IN
# Every package installed, but for those matching STAND_IN_NOT_INSTALLED; the set-up's apt-get
# then "installs" a compiler by putting STAND_IN_INSTALLS on PATH.
# shellcheck disable=SC2016 # the stand-ins' own variables
printf '#!/bin/sh\ncase "$*" in *"${STAND_IN_NOT_INSTALLED:-}"*) [ -z "$STAND_IN_NOT_INSTALLED" ] || exit 1 ;; esac\necho "install ok installed"\n' \
  >"$work/bin/dpkg-query"
# shellcheck disable=SC2016 # the stand-ins' own variables
printf '#!/bin/sh\n[ "$1" != install ] || { printf "#!/bin/sh\\n" >"%s/$STAND_IN_INSTALLS"; chmod +x "%s/$STAND_IN_INSTALLS"; }\n' \
  "$work/bin" "$work/bin" >"$work/bin/apt-get"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/apt-cache"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

run_test_command() {
  : >"$work/ran"
  (cd "$work/project" && PATH="$work/bin:$PATH" STAND_IN_RAN="$work/ran" tools/test "$@" 2>&1)
}

output=$(STAND_IN_FAILS=linux-armhf STAND_IN_SKIPS=linux-s390x run_test_command release \
  linux-armhf linux-s390x)
status=$?
if [ $status -ne 0 ]; then pass "non-zero status when a preset fails"; else fail "status 0 with a failed preset"; fi
summary=$(sed -n '/^target  *outcome/,$p' <<<"$output")
for row in "^release +passed +[0-9]+ s  how release was tested$" \
  "^linux-armhf +FAILED +[0-9]+ s  how linux-armhf was tested$" \
  "^linux-s390x +passed +[0-9]+ s  how linux-s390x was tested; not run here: own_kernel$"; do
  if grep -Eq -- "$row" <<<"$summary"; then pass "summary row $row"; else fail "summary row $row" "$summary"; fi
done
if [ "$(paste -sd' ' "$work/ran")" = "release linux-armhf linux-s390x" ]; then
  pass "every preset ran, in order"
else
  fail "every preset ran, in order" "$(paste -sd' ' "$work/ran")"
fi

# A row whose cross compiler this host's apt lacks: shown as not available here, never built,
# and no failure of the others.
awk -F '\t' -v OFS='\t' '$1 == "s390x" { $1 = "nowhere"; $2 = "linux-nowhere"; $4 = "nowhere-linux-gnu"
  $5 = "g++-nowhere-linux-gnu" } 1' "$source_dir/targets.tsv" >"$work/project/targets.tsv"
output=$(run_test_command release linux-nowhere)
status=$?
if [ $status -eq 0 ] && grep -Eq "^linux-nowhere +n/a +- +not available here: no g\+\+-nowhere-linux-gnu" <<<"$output" &&
  [ "$(paste -sd' ' "$work/ran")" = release ]; then
  pass "a row without its compiler: not available here, and nothing else stops"
else
  fail "a row without its compiler: not available here, and nothing else stops" "status $status: $output"
fi
# The same row, with the compiler that the set-up installs: it is looked for after the set-up,
# and the row runs.
output=$(STAND_IN_NOT_INSTALLED=g++-nowhere-linux-gnu STAND_IN_INSTALLS=nowhere-linux-gnu-g++ \
  run_test_command linux-nowhere)
if [ "$(paste -sd' ' "$work/ran")" = linux-nowhere ]; then
  pass "a row whose compiler the set-up installs runs"
else
  fail "a row whose compiler the set-up installs runs" "$output"
fi
rm -f "$work/bin/nowhere-linux-gnu-g++"
cp "$source_dir/targets.tsv" "$work/project/targets.tsv"

# For each kind of host, every workflow preset the project has (read from the presets by CMake
# itself), but for those of the host's own row, which the native presets repeat; the images last.
workflows=$(cd "$source_dir" && cmake --workflow --list-presets | sed -n 's/^  "\(.*\)".*/\1/p' | sort)
for host in amd64 arm64; do
  own=$(cd "$source_dir" && tools/targets --where "debian=$host" preset libc_preset | tr '\t' '\n' |
    grep -vx -- - | sort)
  want=$(comm -23 <(echo "$workflows") <(echo "$own") | paste -sd' ' -)
  DELAY_HOST_ARCH=$host run_test_command >/dev/null
  ran=$(sort "$work/ran" | paste -sd' ' -)
  if [ -n "$workflows" ] && [ "$ran" = "$want" ]; then
    pass "$host host: every workflow preset but its own row's"
  else
    fail "$host host: every workflow preset but its own row's" "ran [$ran], want [$want]"
  fi
  if [ "$(tail -1 "$work/ran")" = images ]; then pass "$host host: images last"; else fail "$host host: images last"; fi
done

finish
