#!/usr/bin/env bash
# The kernel fetch takes only an index that Debian's archive keyring signs, on both of its paths:
# - this release's kernel: with a keyring of no keys, it fails on the signature;
# - the next release's, where this one has none for the architecture (riscv64 in Debian 12):
#   with a keyring of only this release's own key, which signs this release's index and not the
#   next one's, it fails on the next index's signature.
# Neither leaves an image behind.
# Usage: fetch_keyring_test.sh
set -u
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/no-keys.gpg"
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# refused NAME KEYRING ARCH PACKAGE: the fetch fails on a signature and leaves no image.
refused() {
  local output
  rm -rf "$work/cache"
  if output=$(DELAY_ARCHIVE_KEYRING=$2 "$(dirname "$0")/fetch_kernel.sh" "$3" "$4" "$work/cache" 2>&1); then
    if grep -q "taking" <<<"$output" || [ "$5" = this ]; then
      fail "$1" "fetched: $output"
    else
      # This release has the architecture's kernel: the next release's path is not taken here.
      pass "$1 (# not taken on $release)"
    fi
  elif grep -qE 'NO_PUBKEY|is not signed' <<<"$output" && ! find "$work/cache" -name '*.img' | grep -q .; then
    pass "$1"
  else
    fail "$1" "$(tail -3 <<<"$output")"
  fi
}
refused "this release's index refused without the archive's keys" "$work/no-keys.gpg" \
  amd64 linux-image-amd64 this
refused "the next release's index refused with only this release's key" \
  "/usr/share/keyrings/debian-archive-$release-stable.gpg" riscv64 linux-image-riscv64 next
finish
