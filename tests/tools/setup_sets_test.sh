#!/usr/bin/env bash
# tools/setup's test set for each kind of host (DELAY_HOST_ARCH): 32-bit Wine from the i386
# architecture on amd64 only, plain on i386, 64-bit Wine on arm64 (for ARM64 programs), none on
# armhf, and no i386 name where no x86 processor runs it; a cross compiler and the boot's
# packages for every other row of targets.tsv, never for the host's own; and every package the
# tests start a program from (catatonit among them, which podman only recommends). A row's
# package that the host's apt lacks is named and left out; without root nothing is installed.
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
  "amd64 +wine32:i386 +wine64 -wine32 -g++-x86-64-linux-gnu +g++-i686-linux-gnu"
  "i386 +wine32 -/:i386$/ -wine64 -g++-i686-linux-gnu +g++-x86-64-linux-gnu"
  "arm64 +wine64 -wine32 -/:i386$/ -g++-aarch64-linux-gnu +g++-x86-64-linux-gnu +g++-arm-linux-gnueabihf"
  "armhf -/^wine/ -/:i386$/ -g++-arm-linux-gnueabihf +g++-arm-linux-gnueabi +g++-aarch64-linux-gnu"
)
for row in "${hosts[@]}"; do
  read -ra fields <<<"$row"
  host=${fields[0]}
  if ! set_names=$(DELAY_HOST_ARCH=$host "$source_dir/tools/setup" --names test); then
    fail "$host: tools/setup --names test failed"
    continue
  fi
  # What every host's tests start a program from, and each other row's compiler and the
  # packages that boot its own kernel (qemu-system and its firmware), read from the table.
  rows=$("$source_dir/tools/targets" --where "debian!=$host" compiler boot_packages | tr -s '\t ' '\n' |
    grep -vx -- -)
  for name in strace lintian dpkg-dev python3-debian python3-pefile python3-capstone \
    python3-pyelftools python3-unicorn locales qemu-user cpio podman buildah skopeo runc \
    catatonit libimage-exiftool-perl icoutils clang clang-format clang-tidy lld llvm shellcheck \
    libgtest-dev $rows; do
    if has "$set_names" "$name"; then pass "$host: $name"; else fail "$host: $name"; fi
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

# With stand-ins that answer as apt does (tests/tools/apt_stand_ins.sh), whose lists are empty
# until `apt-get update`, and a row whose cross compiler the archive lacks: as root that package
# is named and left out, and what is missing beside it (another row's compiler among it) is
# installed; without root nothing is installed, it says what it would install and fails with 3.
# shellcheck source=tests/tools/apt_stand_ins.sh
source "$(dirname "$0")/apt_stand_ins.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project"
cp -r "$source_dir/tools" "$work/project/"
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
