#!/usr/bin/env bash
# The kernel fetch takes only an index that Debian's archive keyring signs, on both of its paths:
# - this release's kernel: with a keyring of no keys, it fails on the signature;
# - the next release's, where this one has none for the architecture (riscv64 in Debian 12): for
#   an architecture that no release has, so that the path is taken on every release, with a
#   keyring of only this release's own key, which signs this release's index and not the next
#   one's, it fails on the next index's signature.
# Neither downloads a kernel or leaves an image behind.
# Usage: fetch_keyring_test.sh
set -u
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/no-keys.gpg"
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# refused NAME KEYRING ARCH PACKAGE this|next: the fetch fails on a signature, on this release's
# index or, having taken that path, the next one's, and leaves no image.
refused() {
  local output
  rm -rf "$work/cache"
  if output=$(DELAY_ARCHIVE_KEYRING=$2 "$(dirname "$0")/fetch_kernel.sh" "$3" "$4" "$work/cache" 2>&1); then
    fail "$1" "fetched: $output"
  elif grep -qE 'NO_PUBKEY|is not signed' <<<"$output" && ! find "$work/cache" -name '*.img' | grep -q . &&
    { [ "$5" = this ] || grep -q "taking" <<<"$output"; }; then
    pass "$1"
  else
    fail "$1" "$(tail -3 <<<"$output")"
  fi
}
refused "this release's index refused without the archive's keys" "$work/no-keys.gpg" \
  amd64 linux-image-amd64 this
refused "the next release's index refused with only this release's key" \
  "/usr/share/keyrings/debian-archive-$release-stable.gpg" nowhere linux-image-nowhere next
finish
