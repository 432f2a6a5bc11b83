#!/usr/bin/env bash
# tools/release in a committed copy of the tree, with a stand-in for cpack and CTest records of
# every kind (CTest's own, from a small project of each preset's planned tests, passing, failing
# or skipped): passed, failed, not run, missing, without a testcase, a binary newer than its
# record, and tested at another tree, at a version other than the tree's (the next one). A pack
# that builds the binary again fails it. It must pack exactly the presets that passed, every one,
# each only as its kind is released (a Windows program as a zip, a Linux one as an archive, a
# Debian and an RPM package), once each (each package's own test packs it twice and compares),
# and a preset whose only test not run is one the table allows it; fail, naming each preset it did not pack,
# with its failed or not-run tests, and naming the files release-files.tsv names that it did not
# make, and those it made that it does not name; copy only this version's container
# archive; write SHA256SUMS of bare names in C order under another locale, which sha256sum -c
# accepts in the folder; fail on a kind of release file it does not know; and refuse a checkout
# with unstaged or staged changes, but for --scratch, which packs into the folder it is given.
# Usage: release_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/copy
mkdir -p "$copy" "$work/bin"
copy_tracked "$source_dir" "$copy"
in_copy() { git -C "$copy" -c user.name=test -c user.email=test@example.org "$@"; }
# A later version, as the release checklist sets it, so that nothing holds today's; its last
# part of two digits, which a reader of one digit a part would cut.
current=$("$copy/tools/version")
version=${current%.*}.$((${current##*.} + 10))
sed -i "s/^project(delay VERSION $current /project(delay VERSION $version /" "$copy/CMakeLists.txt"
[ "$("$copy/tools/version")" = "$version" ] || fail "the copy at $version"
export STAND_IN_VERSION=$version
# The container archive, at this version and at the one before, as release-files.tsv names it.
images=$("$copy/tools/release_files.py" --version "$version" images) || fail "the images' name"
earlier_images=$("$copy/tools/release_files.py" --version "$current" images) || fail "the images' name"
in_copy init -q && in_copy add -A && in_copy commit -qm copy

# A preset and a test that the table lets it leave not run on this host.
allowed_preset="linux-mips64el"
allowed_test=$(cd "$copy" && tools/hosts --preset "$allowed_preset" --host "$(dpkg --print-architecture)" \
  may_not_run | cut -d' ' -f1)
[ -n "$allowed_test" ] || fail "a test that $allowed_preset may leave not run here"

# How PRESET's programs run here, as its build would state it (runs.txt): hosts.tsv's way,
# qemu-user where the kernel decides.
host=$(dpkg --print-architecture)
runs_of() {
  local runs
  runs=$(cd "$copy" && tools/hosts --preset "$1" --host "$host" runs)
  [ "$runs" != probed ] || runs=qemu-user
  echo "$runs"
}

# CTest's own records, from a small project of every test any preset plans (tools/verdict
# --plan), each of which passes, fails or is skipped as FAIL and SKIP name it.
records=$work/records
mkdir -p "$records/project"
released=$(DELAY_HOST_ARCH=$host "$copy/tools/presets" release) || fail "tools/presets release"
every_test=$(while IFS=$'\t' read -r preset _; do
  (cd "$copy" && tools/verdict --plan "$preset" "$(runs_of "$preset")") || fail "the plan of $preset"
done <<<"$released")
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(records NONE)"
  echo "enable_testing()"
  mapfile -t tests <<<"$(cut -f1 <<<"$every_test" | sort -u)"
  for test in "${tests[@]}"; do
    echo "add_test(NAME $test COMMAND sh -c [[case \" \$FAIL \" in *\" $test \"*) exit 1 ;; esac
      case \" \$SKIP \" in *\" $test \"*) exit 77 ;; esac]])"
    echo "set_tests_properties($test PROPERTIES SKIP_RETURN_CODE 77)"
  done
} >"$records/project/CMakeLists.txt"
cmake -S "$records/project" -B "$records/build" >/dev/null || fail "the records' project"
# record PRESET KIND: PRESET's record of its plan's tests, as KIND has them: passes (every test as
# planned), fails or skips (its first test that should run failed or not run), mixed (the same
# after a test the table allows not run), empty (no test at all).
record() {
  local preset=$1 kind=$2 plan names skip first fail=""
  plan=$(cd "$copy" && tools/verdict --plan "$preset" "$(runs_of "$preset")")
  names=$(cut -f1 <<<"$plan" | paste -sd'|')
  skip=$(awk -F '\t' '$2 == "notrun" { print $1 }' <<<"$plan" | paste -sd' ')
  first=$(awk -F '\t' '$2 == "run" { print $1; exit }' <<<"$plan")
  case $kind in
    fails) fail=$first ;;
    skips | mixed) skip+=" $first" ;;
    empty) names=no_such_test ;;
  esac
  FAIL=$fail SKIP=$skip ctest --test-dir "$records/build" -R "^($names)\$" \
    --output-junit "$copy/build/$preset/junit.xml" >/dev/null 2>&1
  echo "$first"
}

# The stand-in cpack: one file per preset and generator; a second pack of one is a fault.
cat >"$work/bin/cpack" <<'EOF'
#!/usr/bin/env bash
set -eu
while [ $# -gt 0 ]; do
  case $1 in
    --config) config=$2; preset=$(basename "$(dirname "$2")"); shift 2 ;;
    -G) generator=$2; shift 2 ;;
    -D) case $2 in CPACK_OUTPUT_FILE_PREFIX=*) prefix=${2#*=} ;; esac; shift 2 ;;
    *) shift ;;
  esac
done
# A pack that builds the binary again, as cpack would where the install depends on the build.
[ "$preset" != "${STAND_IN_REBUILDS:-}" ] || echo rebuilt >>"$(dirname "$config")/delay"
case $generator in
  TGZ) name=delay-$STAND_IN_VERSION-$preset.tar.gz ;;
  DEB) name=delay-seconds_${STAND_IN_VERSION}_$preset.deb ;;
  RPM) name=delay-seconds-$STAND_IN_VERSION-1.$preset.rpm ;;
  ZIP) name=delay-$STAND_IN_VERSION-$preset.zip ;;
esac
mkdir -p "$prefix"
[ ! -e "$prefix/$name" ] || { echo "cpack stand-in: $name packed twice" >&2; exit 1; }
echo "$preset $generator" >"$prefix/$name"
EOF
chmod +x "$work/bin/cpack"

# Each preset's record: the native, Windows and images presets pass; the Linux rows take one
# kind each, in the table's order, and the rest pass. The presets and the kind of file each
# makes as tools/presets reads them from the presets; this test checks only that they are packed.
declare -A release_kind
presets=() linux=() windows=()
packed=()
while IFS=$'\t' read -r preset kind debian; do
  presets+=("$preset")
  release_kind[$preset]=$kind
  case $kind in
    linux) if [ "$debian" = "$host" ]; then packed+=("$preset"); else linux+=("$preset"); fi ;;
    windows) windows+=("$preset") packed+=("$preset") ;;
    *) packed+=("$preset") ;;
  esac
done <<<"$released"
kinds=(fails skips missing empty newer elsewhere)
[ ${#linux[@]} -gt ${#kinds[@]} ] || fail "enough Linux rows for every kind" "${#linux[@]}"
[ ${#windows[@]} -gt 0 ] || fail "a Windows preset released"
declare -A kind_of
for i in "${!linux[@]}"; do
  kind_of[${linux[$i]}]=${kinds[$i]:-passes}
  [ "${linux[$i]}" != "$allowed_preset" ] || kind_of[${linux[$i]}]=allowed
  case ${kind_of[${linux[$i]}]} in passes | allowed) packed+=("${linux[$i]}") ;; esac
done
[ "${kind_of[$allowed_preset]:-}" = allowed ] || fail "$allowed_preset among the rows of a kind"
# arrange: every preset's record, way, tree and binary (a Windows preset's is delay.exe) by
# kind_of, where a preset it does not name passes: tested by tools/test at the copy's tree
# (tools/tree), but for elsewhere (another tree) and missing (no record, never tested); its
# record's first test that should run in first_of.
declare -A first_of
arrange() {
  local preset kind binary tree
  rm -rf "$copy/build"
  tree=$(cd "$copy" && tools/tree)
  for preset in "${presets[@]}"; do
    kind=${kind_of[$preset]:-passes}
    binary=$copy/build/$preset/delay
    [ "${release_kind[$preset]}" != windows ] || binary+=.exe
    mkdir -p "$copy/build/$preset"
    touch -d '2 hours ago' "$binary"
    runs_of "$preset" >"$copy/build/$preset/runs.txt"
    [ "$kind" = missing ] || first_of[$preset]=$(record "$preset" "$kind")
    [ "$kind" = missing ] || echo "$tree" >"$copy/build/$preset/tested-tree"
    [ "$kind" != elsewhere ] || echo "another tree" >"$copy/build/$preset/tested-tree"
    [ "$kind" != newer ] || touch -d 'now + 1 hour' "$binary"
  done
  mkdir -p "$copy/build/images/package"
  touch -d '2 hours ago' "$copy/build/images/package/$images"
  # An earlier version's, left in the build folder.
  touch -d '3 hours ago' "$copy/build/images/package/$earlier_images"
}
arrange

# Run under a locale whose order is not C's: a list in its order would differ.
mkdir -p "$work/locale"
localedef -i en_US -f UTF-8 "$work/locale/en_US.UTF-8" >/dev/null 2>&1 ||
  fail "a locale of another order" "localedef: is the locales package there?"
export LOCPATH=$work/locale
(cd "$copy" && PATH=$work/bin:$PATH LC_ALL=en_US.UTF-8 tools/release --tested \
  >"$work/out" 2>"$work/err")
status=$?
if [ $status -ne 0 ]; then pass "fails where presets are not packed"; else fail "fails where presets are not packed"; fi
dist=$copy/build/dist
for preset in "${packed[@]}"; do
  if grep -Eqx "$preset +packed" "$work/out"; then pass "$preset: packed"; else fail "$preset: packed" "$(cat "$work/out")"; fi
done
# Each packed preset as its kind is released, and nothing else.
want=$(for preset in "${packed[@]}"; do
  case ${release_kind[$preset]} in
    windows) echo "delay-$version-$preset.zip" ;;
    images) echo "$images" ;;
    linux)
      echo "delay-$version-$preset.tar.gz"
      echo "delay-seconds_${version}_$preset.deb"
      echo "delay-seconds-$version-1.$preset.rpm"
      ;;
  esac
done; "$copy/tools/release_files.py" --version "$version" source sums)
got=$(cd "$dist" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
if [ "$got" = "$(LC_ALL=C sort <<<"$want")" ]; then
  pass "each preset packed only as its kind is released, at $version"
else
  fail "each preset packed only as its kind is released, at $version" "$(paste -sd' ' <<<"$got")"
fi
for preset in "${linux[@]}"; do
  case ${kind_of[$preset]} in passes | allowed) continue ;; esac
  if grep -Eq "^$preset +NOT packed" "$work/out" && grep -q "$preset (" "$work/err" &&
    ! find "$dist" -name "*$preset*" | grep -q .; then
    pass "$preset (${kind_of[$preset]}): not packed, and named"
  else
    fail "$preset (${kind_of[$preset]}): not packed, and named" "$(cat "$work/err")"
  fi
done
for preset in "${linux[@]}"; do
  case ${kind_of[$preset]} in
    fails) named="failed: ${first_of[$preset]}" ;;
    skips) named="not run where it should run: ${first_of[$preset]}" ;;
    missing) named="no CTest record" ;;
    empty) named="missing from its record: .*" ;;
    elsewhere) named="not tested at the tree released" ;;
    *) continue ;;
  esac
  if grep -Eq "^$preset +NOT packed: $named$" "$work/out"; then
    pass "$preset: names its test ($named)"
  else
    fail "$preset: names its test ($named)" "$(cat "$work/out")"
  fi
done

# What release-files.tsv names and the stand-in's names differ: each difference named, both ways.
promised=$("$copy/tools/release_files.py" --version "$version" | grep -vx SHA256SUMS | LC_ALL=C sort -u)
made=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS \
  -printf '%f\n' | LC_ALL=C sort)
lacking="" unpromised=""
for file in $promised; do grep -qxF "$file" <<<"$made" || lacking+="${lacking:+ }$file"; done
for file in $made; do grep -qxF "$file" <<<"$promised" || unpromised+="${unpromised:+ }$file"; done
missing_line=$(grep "^tools/release: missing from" "$work/err")
extra_line=$(grep "in no row of release-files.tsv" "$work/err")
if [ -n "$lacking" ] && [ "$missing_line" = "tools/release: missing from $dist: $lacking" ] &&
  [ -n "$unpromised" ] &&
  [ "$extra_line" = "tools/release: in $dist but in no row of release-files.tsv: $unpromised" ]; then
  pass "each file release-files.tsv names and it did not make, and each it made unnamed, named"
else
  fail "each file release-files.tsv names and it did not make, and each it made unnamed, named" "[$lacking] [$unpromised]" \
    "$(cat "$work/err")"
fi

sums=$(cut -d' ' -f3- "$dist/SHA256SUMS")
listed=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
if [ -n "$sums" ] && [ "$sums" = "$listed" ]; then
  pass "SHA256SUMS lists every file, bare, in C order"
else
  fail "SHA256SUMS lists every file, bare, in C order" "[$sums], want [$listed]"
fi
if [ "$(LC_ALL=en_US.UTF-8 sort <<<"$listed")" != "$listed" ]; then
  pass "the locale's order is not C's"
else
  fail "the locale's order is not C's" "the order check could not fail"
fi
if (cd "$dist" && sha256sum -c --quiet SHA256SUMS); then pass "sha256sum -c in the folder"; else fail "sha256sum -c in the folder"; fi

# Each way to fail on its own, so that no failure hides behind another: one preset not tested,
# one Windows program rebuilt after its tests.
alone() {
  local name=$1
  arrange
  if output=$(cd "$copy" && PATH=$work/bin:$PATH tools/release --tested 2>&1); then
    fail "$name alone fails the release" "status 0"
  else
    pass "$name alone fails the release"
  fi
}
unset kind_of
declare -A kind_of=([${linux[0]}]=missing)
alone "a preset not tested"
kind_of=([${windows[0]}]=newer)
alone "a Windows program newer than its record"
if grep -Eq "^${windows[0]} +NOT packed: rebuilt after its tests" <<<"$output"; then
  pass "the newer Windows program is not packed, and named"
else
  fail "the newer Windows program is not packed, and named" "$output"
fi

# Every preset passed, but the stand-in's files are not the README's: that alone fails it.
kind_of=()
alone "files other than those the README names"

kind_of=([$allowed_preset]=mixed)
alone "a test not run beside one the table allows"
if grep -Eq "^$allowed_preset +NOT packed: not run where it should run: ${first_of[$allowed_preset]}$" \
  <<<"$output"; then
  pass "the test not run where it should run is refused, and named"
else
  fail "the test not run where it should run is refused, and named" "$output"
fi

# A pack that builds the binary again: the release fails, naming the preset.
kind_of=()
arrange
if output=$(cd "$copy" && PATH=$work/bin:$PATH STAND_IN_REBUILDS=${linux[0]} tools/release --tested 2>&1); then
  fail "a pack that changes the tested binary fails the release" "status 0"
elif grep -q "${linux[0]}: packing changed the binary its tests ran" <<<"$output"; then
  pass "a pack that changes the tested binary fails the release, naming it"
else
  fail "a pack that changes the tested binary fails the release, naming it" "$output"
fi

# A kind of release file it does not know (the images' misnamed in the presets) fails, naming
# it, in a scratch folder, which takes uncommitted changes.
sed -i 's/"release": "images"/"release": "image"/' "$copy/CMakePresets.json"
arrange
if output=$(cd "$copy" && PATH=$work/bin:$PATH tools/release --tested --scratch "$work/scratch" 2>&1); then
  fail "an unknown kind fails the release" "status 0: $output"
elif grep -q "images: no such kind of release file: image" <<<"$output" && [ -d "$work/scratch" ] &&
  ! grep -Eq "^images +packed" <<<"$output"; then
  pass "an unknown kind fails the release, in a scratch folder with changes"
else
  fail "an unknown kind fails the release, in a scratch folder with changes" "$output"
fi
in_copy checkout -q CMakePresets.json

# Unstaged, then staged changes: refused before anything is packed.
echo "# changed" >>"$copy/README.md"
for state in unstaged staged; do
  [ "$state" = unstaged ] || in_copy add README.md
  if output=$(cd "$copy" && PATH=$work/bin:$PATH tools/release --tested 2>&1); then
    fail "$state changes refused" "status 0"
  elif grep -q "uncommitted changes" <<<"$output"; then
    pass "$state changes refused"
  else
    fail "$state changes refused" "$output"
  fi
done
finish
