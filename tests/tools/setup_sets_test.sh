#!/usr/bin/env bash
# tools/setup's test set for each kind of host (DELAY_HOST_ARCH): 32-bit Wine from the i386
# architecture on amd64 only, plain on i386, and no Wine or i386 name where no x86 processor runs
# it; a cross compiler and the boot's packages for every other row of targets.tsv, never for the
# host's own; and every package the tests start a program from (catatonit among them, which
# podman only recommends). A row's package that the host's apt lacks is named and left out.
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
  "arm64 -/^wine/ -/:i386$/ -g++-aarch64-linux-gnu +g++-x86-64-linux-gnu +g++-arm-linux-gnueabihf"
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
  for name in strace lintian dpkg-dev python3-debian python3-pefile python3-capstone python3-pyelftools \
    locales qemu-user cpio podman buildah skopeo runc \
    catatonit libimage-exiftool-perl icoutils clang clang-format clang-tidy shellcheck \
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

# As root, with a row whose cross compiler this host's apt lacks (stand-ins for apt and dpkg):
# that package is named and left out, and what is missing beside it is installed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project" "$work/bin"
cp -r "$source_dir/tools" "$work/project/"
awk -F '\t' -v OFS='\t' '$1 == "s390x" { $1 = "nowhere"; $5 = "g++-nowhere-linux-gnu" } 1' \
  "$source_dir/targets.tsv" >"$work/project/targets.tsv"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
# Installed: all but the nowhere compiler and cpio.
printf '#!/bin/sh\ncase "$*" in *g++-nowhere-linux-gnu* | *" cpio") exit 1 ;; esac\necho "install ok installed"\n' \
  >"$work/bin/dpkg-query"
printf '#!/bin/sh\ncase "$*" in *nowhere*) exit 100 ;; esac\n' >"$work/bin/apt-cache"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/apt-get" >"$work/bin/apt-get"
chmod +x "$work/bin/"*
output=$(cd "$work/project" && PATH=$work/bin:$PATH DELAY_HOST_ARCH=amd64 tools/setup test 2>&1)
status=$?
installed=$(grep -E '^(-[a-z]+ )*install' "$work/apt-get")
if [ $status -eq 0 ] && grep -q "not available here: g++-nowhere-linux-gnu" <<<"$output" &&
  grep -qw cpio <<<"$installed" && ! grep -q nowhere <<<"$installed"; then
  pass "a row's package the host's apt lacks: named, left out, and the rest installed"
else
  fail "a row's package the host's apt lacks: named, left out, and the rest installed" \
    "status $status: $output; apt-get: $(cat "$work/apt-get")"
fi

finish
