#!/usr/bin/env bash
# tools/setup's test set for each kind of host (DELAY_HOST_ARCH): the packages that hosts.tsv's
# rows for the host add (Wine where it runs a Windows program), and no Wine that they do not; no
# i386 name where no x86 processor runs it; a cross compiler and the boot's packages for every
# other row of targets.tsv, never for the host's own; and on this host every program and Python
# module the tests use comes from the set (catatonit among them, which podman only recommends).
# A row's package that the host's apt lacks is named and left out; without root nothing is
# installed. Each package hosts.tsv adds on this host has a candidate in its apt.
# Usage: setup_sets_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

# has SET NAME, or has SET /REGEX/: whether the set holds that name, or a name that matches.
has() {
  case $2 in
    /*/) local pattern=${2:1:-1}; grep -Eq -- "$pattern" <<<"$1" ;;
    *) grep -qx -- "$2" <<<"$1" ;;
  esac
}
# host, then what its set must hold (+NAME) and must not (-NAME, or -/REGEX/)
hosts=(
  "amd64 -g++-x86-64-linux-gnu +g++-i686-linux-gnu"
  "i386 -/:i386$/ -g++-i686-linux-gnu +g++-x86-64-linux-gnu"
  "arm64 -/:i386$/ -g++-aarch64-linux-gnu +g++-x86-64-linux-gnu +g++-arm-linux-gnueabihf"
  "armhf -/:i386$/ -g++-arm-linux-gnueabihf +g++-arm-linux-gnueabi +g++-aarch64-linux-gnu"
)
for row in "${hosts[@]}"; do
  read -ra fields <<<"$row"
  host=${fields[0]}
  if ! set_names=$(DELAY_HOST_ARCH=$host "$source_dir/tools/setup" --names test); then
    fail "$host: tools/setup --names test failed"
    continue
  fi
  # Each other row's compiler and the packages that boot its own kernel (qemu-system and its
  # firmware), read from the table.
  rows=$("$source_dir/tools/targets" --where "debian!=$host" compiler boot_packages | tr -s '\t ' '\n' |
    grep -vx -- -)
  for name in $rows; do
    if has "$set_names" "$name"; then pass "$host: $name"; else fail "$host: $name"; fi
  done
  # What hosts.tsv's rows for the host add, and Wine only from them.
  if ! hosted=$("$source_dir/tools/hosts" --host "$host" packages); then
    fail "$host: tools/hosts --host $host packages failed"
    continue
  fi
  hosted=$(tr -s '\t ' '\n' <<<"$hosted" | grep -vx -- - | sort -u || true)
  for name in $hosted; do
    if has "$set_names" "$name"; then pass "$host: $name (hosts.tsv)"; else fail "$host: $name (hosts.tsv)"; fi
  done
  for name in $(grep '^wine' <<<"$set_names" || true); do
    if has "$hosted" "$name"; then pass "$host: $name, which hosts.tsv brings"
    else fail "$host: no $name, which no row of hosts.tsv brings"; fi
  done
  for want in "${fields[@]:1}"; do
    name=${want:1}
    if [ "${want:0:1}" = + ]; then
      if has "$set_names" "$name"; then pass "$host: $name"; else fail "$host: $name"; fi
    elif has "$set_names" "$name"; then
      fail "$host: no $name"
    else
      pass "$host: no $name"
    fi
  done
done

# On this host, each package that hosts.tsv's rows for it add has a candidate in this host's apt,
# for the architecture it names (the host's own where it names none): without one, the set-up of
# a fresh host fails (`wine32`, where only `wine32:i386` exists).
this=$(dpkg --print-architecture)
hosted=$("$source_dir/tools/hosts" --host "$this" packages) || fail "$this: tools/hosts failed"
for name in $(tr -s '\t ' '\n' <<<"$hosted" | sort -u); do
  [ "$name" != - ] || continue
  qualified=$name
  [[ $name == *:* ]] || qualified=$name:$this
  policy=$(apt-cache policy "$qualified")
  if grep -q '^  Candidate: [^(]' <<<"$policy"; then
    pass "$this: $qualified has a candidate here"
  else
    fail "$this: $qualified has no candidate here" "$policy"
  fi
done

# On this host, every program the build finds (each find_program of the tree by its name), every
# module the Python tests and tools import, and the programs that the shell tests start or
# podman runs (below), come from a package of the test set or one that it depends on: what
# dpkg says owns the file, read from the files themselves, not from a list of packages.
host_set=$("$source_dir/tools/setup" --names test)
# shellcheck disable=SC2086 # a list of names
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances $host_set 2>/dev/null | grep -v '^ ')
# Every file to check, with what it is and whether its package must be in the set itself
# (--itself: where another package's alternative would do for apt, not for the tests: podman's
# "crun | runc") or may be in the set's closure; then one dpkg -S for all of them.
whats=() paths=() itself=()
wanted() { whats+=("$1") paths+=("$2") itself+=("${3:-}"); }
# on_path PROGRAM: Debian's own, as the build finds it, before any other on PATH; some of LLVM's
# tools Debian names only in its versioned folder.
on_path() {
  local path=/usr/bin/$1
  [ -e "$path" ] || path=$(command -v "$1" || true)
  [ -n "$path" ] || path=$(find /usr/lib/llvm-*/bin -name "$1" 2>/dev/null | head -1)
  echo "$path"
}
found=$(git -C "$source_dir" ls-files -z '*.cmake' '*CMakeLists.txt' |
  (cd "$source_dir" && xargs -0 sed -n 's/.*find_program([A-Z_0-9]* \([a-z][a-z0-9_.-]*\).*/\1/p') |
  sort -u)
[ -n "$found" ] || fail "the build finds programs by name"
for program in $found; do wanted "program $program" "$(on_path "$program")"; done
# What the shell tests and the presets start by name: podman's runtime and its init, the boot's
# archiver, Debian's description of an architecture, the presets' compiler and the Windows
# toolchain's linker; and each row's qemu-user.
qemus=$("$source_dir/tools/targets" qemu | sort -u)
for program in runc catatonit skopeo cpio dpkg-architecture clang++ ld.lld $qemus; do
  wanted "program $program" "$(on_path "$program")" --itself
done
# release_command makes a locale of another order from its source; GoogleTest, as a native
# build finds it and as a cross build compiles it.
wanted "the en_US locale's source" /usr/share/i18n/locales/en_US --itself
wanted "GoogleTest's CMake package" "$(find /usr/lib -path '*/cmake/GTest/GTestConfig.cmake' | head -1)" --itself
wanted "GoogleTest's sources" /usr/src/googletest/CMakeLists.txt --itself
# Each module the Python tests and tools import, but the project's own, by the file Debian's
# Python loads it from.
# imported_modules: the module each import line of its input names, in either form.
imported_modules() { sed -n -E 's/^(import|from) ([a-z_]+).*/\2/p'; }
fixture=$(printf 'import json\nfrom unicorn import Uc\nfrom elftools.elf import x\n# import no\n' |
  imported_modules | paste -sd' ')
[ "$fixture" = "json unicorn elftools" ] || fail "the reader of imports takes both forms" "$fixture"
modules=$(git -C "$source_dir" ls-files -z '*.py' tools |
  (cd "$source_dir" && xargs -0 cat) | imported_modules | sort -u)
own=$(git -C "$source_dir" ls-files '*.py' | sed 's|.*/||; s|\.py$||')
# shellcheck disable=SC2086 # a list of names
origins=$(/usr/bin/python3 -c 'import importlib.util, sys
for name in sys.argv[1:]:
    spec = importlib.util.find_spec(name)
    print(name, spec.origin if spec else "")' $modules) || fail "the modules' files" "$origins"
while read -r module origin; do
  case $origin in built-in | frozen) continue ;; esac
  has "$own" "$module" || wanted "python module $module" "$origin"
done <<<"$origins"

# The owner of each file, by its path, its target, or its other name on a merged /usr.
forms=()
for path in "${paths[@]}"; do
  [ -z "$path" ] || forms+=("$path" "$(realpath "$path")" "${path#/usr}")
done
# dpkg fails for any form it does not know, the other forms being the point.
owners=$(dpkg -S "${forms[@]}" 2>/dev/null | grep -v '^diversion' || true)
declare -A owner_of
while IFS= read -r line; do
  [ -n "$line" ] || continue
  package=${line%%: /*}
  owner_of[${line#*: }]=${package%%, *}
done <<<"$owners"
for i in "${!whats[@]}"; do
  what=${whats[$i]} path=${paths[$i]} within=$closure package=""
  [ -z "${itself[$i]}" ] || within=$host_set
  if [ -z "$path" ] || [ ! -e "$path" ]; then
    fail "$what: found on this host" "is the test set installed?"
    continue
  fi
  for form in "$path" "$(realpath "$path")" "${path#/usr}"; do
    [ -n "$package" ] || package=${owner_of[$form]:-}
  done
  if [ -z "$package" ]; then
    fail "$what: $path belongs to a package"
  elif has "$within" "$package" || has "$within" "${package%%:*}"; then
    pass "$what: from $package, in the test set"
  else
    fail "$what: from $package, in the test set" "$path"
  fi
done

# With stand-ins that answer as apt does (tests/tools/apt_stand_ins.sh), whose lists are empty
# until `apt-get update`, and a row whose cross compiler the archive lacks: as root that package
# is named and left out, and what is missing beside it (another row's compiler among it) is
# installed; without root nothing is installed, it says what it would install and fails with 3.
# shellcheck source=tests/tools/apt_stand_ins.sh
source "$(dirname "$0")/apt_stand_ins.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project"
cp -r "$source_dir/tools" "$source_dir/hosts.tsv" "$work/project/"
awk -F '\t' -v OFS='\t' '$1 == "s390x" { $1 = "nowhere"; $5 = "g++-nowhere-linux-gnu" } 1' \
  "$source_dir/targets.tsv" >"$work/project/targets.tsv"
set_up() {
  rm -rf "${work:?}/bin" "${work:?}/state"
  apt_stand_ins "$work/bin" "$work/state"
  (cd "$work/project" && DELAY_HOST_ARCH=amd64 tools/setup --names test) | grep -vx g++-nowhere-linux-gnu \
    >"$work/state/archive"
  grep -vx -e g++-nowhere-linux-gnu -e cpio -e g++-aarch64-linux-gnu "$work/state/archive" \
    >"$work/state/installed"
  output=$(cd "$work/project" && PATH=$work/bin:$PATH DELAY_HOST_ARCH=amd64 tools/setup test 2>&1)
  status=$?
  installed=$(grep -E '^(-[a-z]+ )*install' "$work/state/log")
}
set_up
if [ $status -eq 0 ] && grep -q "not available here: g++-nowhere-linux-gnu" <<<"$output" &&
  grep -qw cpio <<<"$installed" && grep -qw g++-aarch64-linux-gnu <<<"$installed" &&
  ! grep -q nowhere <<<"$installed" && [ "$(head -1 "$work/state/log")" = "update -qq" ]; then
  pass "a row's package the archive lacks: named, left out, and the rest installed after the update"
else
  fail "a row's package the archive lacks: named, left out, and the rest installed after the update" \
    "status $status: $output; apt-get: $(paste -sd'|' "$work/state/log")"
fi
STAND_IN_UID=1000 set_up
if [ $status -eq 3 ] && [ ! -s "$work/state/log" ] &&
  grep -q "sudo sh -c .*install.*cpio" <<<"$output"; then
  pass "without root: says what it would install, installs nothing, status 3"
else
  fail "without root: says what it would install, installs nothing, status 3" "status $status: $output"
fi

finish
