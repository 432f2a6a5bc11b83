#!/usr/bin/env bash
# The images built again from the same binaries, on another kind of file system, give the same
# index and image digests, and the same archive, byte for byte (its tar headers hold no time of
# writing, and its members are in name order whatever order the file system lists them in).
# Usage: oci_reproducible_test.sh ARCHIVE BUILD_IMAGES ARGUMENT...
set -u
archive=$1
build_images=$2
shift 2
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The digests of the index and of every image it lists.
digests() {
  local index
  mkdir -p "$work/$2"
  tar -xf "$1" -C "$work/$2" || return 1
  index=$(sed -E 's/.*"digest":"sha256:([0-9a-f]+)".*/\1/' "$work/$2/index.json")
  echo "index $index"
  grep -oE '"digest":"sha256:[0-9a-f]+","size":[0-9]+,"platform":\{[^}]*\}' "$work/$2/blobs/sha256/$index"
}
# The second build's work on another kind of file system than the first's, which may list a
# folder's files in another order: the archive must not depend on it.
first_kind=$(stat -f -c %T "${TMPDIR:-/tmp}")
again=""
for folder in /dev/shm "$(dirname "$archive")"; do
  if [ -w "$folder" ] && [ "$(stat -f -c %T "$folder")" != "$first_kind" ]; then again=$folder; break; fi
done
if [ -z "$again" ]; then
  fail "a second kind of file system" "all of /dev/shm and $(dirname "$archive") are $first_kind"
else
  pass "built again on $(stat -f -c %T "$again") (the first on $first_kind)"
  TMPDIR=$again "$build_images" "$work/again.tar" "$@" >"$work/build.log" 2>&1 ||
    fail "second build" "$(cat "$work/build.log")"
fi
first=$(digests "$archive" first)
second=$(digests "$work/again.tar" second)
while read -r line; do echo "# $line"; done <<<"$first"
if [ -n "$first" ] && [ "$first" = "$second" ]; then pass "same digests"; else fail "same digests" "$second"; fi
if cmp "$archive" "$work/again.tar"; then pass "same archive"; else fail "same archive"; fi

finish
