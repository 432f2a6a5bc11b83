#!/usr/bin/env bash
# Boots Debian's own kernel for the target under qemu-system with an initramfs that holds only
# the checks (as /init, PID 1), the binary, the helper that refuses calls and, where the build has
# one, the arch file's contract, and prints the checks' lines from the serial console, for
# plan_check.py to hold to the plan: a crash or a hang past the time limit leaves them short or
# missing. A kernel that cannot be fetched fails: every target boots, on every host.
# Usage: boot_test.sh CACHE KERNEL_ARCH KERNEL_PACKAGE KERNEL_RELEASE CONSOLE CHECKS DELAY
#        REFUSE_CALLS [ARCH_CONTRACT] -- QEMU_SYSTEM...   (KERNEL_RELEASE empty: the host's)
set -u
cache=$1
kernel_arch=$2
kernel_package=$3
kernel_release=$4
console=$5
checks=$6
delay=$7
refuse_calls=$8
shift 8
arch_contract=""
[ "$1" = -- ] || { arch_contract=$1; shift; }
shift
machine=("$@")

image=$("$(dirname "$0")/fetch_kernel.sh" "$kernel_arch" "$kernel_package" "$cache" "$kernel_release")
status=$?
[ $status -eq 0 ] || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/dev"
cp "$checks" "$work/root/init" && cp "$delay" "$work/root/delay" &&
  cp "$refuse_calls" "$work/root/refuse_calls" &&
  { [ -z "$arch_contract" ] || cp "$arch_contract" "$work/root/arch_contract"; } &&
  (cd "$work/root" && find . | cpio --quiet -o -H newc) >"$work/initramfs.cpio" || exit 1

# -no-reboot with panic=-1: a crash of /init ends qemu at once instead of hanging.
timeout 600 "${machine[@]}" -m 512 -nographic -no-reboot -nic none \
  -kernel "$image" -initrd "$work/initramfs.cpio" \
  -append "console=$console panic=-1 quiet" </dev/null >"$work/console.log" 2>&1
status=$?
tr -d '\r' <"$work/console.log" | grep -E '^(ok|not ok) - |^# |^1\.\.[0-9]+$' ||
  { echo "# no result on the console (qemu status $status):"; tail -n 40 "$work/console.log" |
    sed 's/^/#   /'; }
# The lines judge the run, not qemu's status (a powered-off machine and a panic both end it).
exit 0
