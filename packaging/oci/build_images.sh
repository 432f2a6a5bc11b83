#!/usr/bin/env bash
# Builds one image per Linux target from nothing (FROM scratch): that target's tested binary at
# /delay, its entry point, and the licence at /LICENSE, for its platform in targets.tsv, run as
# user 65532:65532, with the standard OCI annotations and no others; and saves one multi-architecture index over all of them as an OCI
# archive, named delay:VERSION. With buildah and its storage in a folder of its own (no daemon,
# nothing left in the user's storage), and every time in the images taken from EPOCH, so that the
# same binaries give the same digests.
# Usage: build_images.sh ARCHIVE VERSION EPOCH DESCRIPTION LICENSE TARGET=BINARY...
set -euo pipefail
archive=$1
version=$2
epoch=$3
description=$4
license=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
targets=$here/../../tools/targets

# buildah remounts the root as it commits a layer, which fails with its own "remount /" error
# where / is not a mount point: a plain chroot into a folder.
if ! awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo; then
  echo "build_images.sh: buildah needs the root (/) to be a mount point of its own, and here it is" \
    "not (a plain chroot into a folder?). Make the folder one before entering it:" \
    "mount --bind FOLDER FOLDER" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'buildah "${storage[@]}" rm --all >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
storage=(--root "$work/storage" --runroot "$work/run" --storage-driver vfs)
created=$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)
annotations=(--annotation "org.opencontainers.image.title=delay"
  --annotation "org.opencontainers.image.description=$description"
  --annotation "org.opencontainers.image.version=$version"
  --annotation "org.opencontainers.image.licenses=MIT"
  --annotation "org.opencontainers.image.created=$created")

buildah "${storage[@]}" manifest create delay-index >/dev/null
for pair in "$@"; do
  target=${pair%%=*}
  binary=${pair#*=}
  platform=$("$targets" --where "debian=$target" oci_platform)
  [ -n "$platform" ] || { echo "build_images: no row for $target in targets.tsv" >&2; exit 1; }
  # The platform in its parts, for the image and for its entry in the index; Debian 12's buildah
  # build would take arm's variant from this machine instead.
  IFS=/ read -r os architecture variant <<<"$platform"
  parts=(--os "$os" --arch "$architecture" ${variant:+--variant "$variant"})
  container=$(buildah "${storage[@]}" from scratch)
  # A numeric user that is not root, as distroless images have: a wait needs no privilege, and
  # a runAsNonRoot pod takes only such an image. A scratch image has no base to name.
  buildah "${storage[@]}" config "${parts[@]}" --entrypoint '["/delay"]' --user 65532:65532 \
    "${annotations[@]}" --annotation org.opencontainers.image.base.name- \
    --annotation org.opencontainers.image.base.digest- "$container"
  buildah "${storage[@]}" copy --quiet --chmod 0755 "$container" "$binary" /delay >/dev/null
  buildah "${storage[@]}" copy --quiet --chmod 0644 "$container" "$license" /LICENSE >/dev/null
  buildah "${storage[@]}" commit --quiet --identity-label=false --timestamp "$epoch" "$container" "delay:$target" >/dev/null
  buildah "${storage[@]}" manifest add "${parts[@]}" delay-index \
    "containers-storage:localhost/delay:$target" >/dev/null
done
mkdir -p "$(dirname "$archive")"
rm -f "$archive"
# The OCI layout first (oci-layout, index.json, blobs/), then its archive written here, as an
# oci-archive holds it: names sorted, every time the release's,
# owner and modes fixed, so that the same images give the same bytes (buildah's own archive
# carries the time of writing in its tar headers).
buildah "${storage[@]}" manifest push --quiet --all --format oci delay-index "oci:$work/layout:delay:$version"
tar -C "$work/layout" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u+rw,go+r,go-w' --format=posix --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
  -cf "$archive.part" oci-layout index.json blobs
mv "$archive.part" "$archive"
