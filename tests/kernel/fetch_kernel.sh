#!/usr/bin/env bash
# Fetches Debian's own kernel for one architecture through apt, from this machine's own Debian
# mirror, taking only an index signed by a key of Debian's archive keyring (DELAY_ARCHIVE_KEYRING
# names another, for the test that one without the keys fails), and keeps the image in CACHE for
# the next run. Needs no root: apt works in a private folder of its own, for that architecture only.
# Prints the image's path. Where this release ships no kernel at all for the architecture
# (riscv64 in Debian 12) it takes the next release's; a flavour neither knows is a fault of ours,
# and fails.
# A row may name the release to take it from (RELEASE: an architecture's last, such as
# mips64el's Debian 12), whatever this machine's release.
# Usage: fetch_kernel.sh DEBIAN_ARCH KERNEL_PACKAGE CACHE [RELEASE]
set -euo pipefail
arch=$1
package=$2
cache=$3/$arch
image=$cache/$package.img
# One fetch at a time for each architecture: armhf and armel share a kernel.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -s "$image" ]; then
  echo "$image"
  exit 0
fi

work=$cache/apt
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/archives/partial"
: >"$work/status"
keyring=${DELAY_ARCHIVE_KEYRING:-/usr/share/keyrings/debian-archive-keyring.gpg}
mirror=$("$(dirname "$0")/../../tools/debian-mirror")
# shellcheck source=/dev/null
release=${4:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
# One source of our own, this release's main, signed by the keyring and no other key: neither
# the machine's other sources nor its trusted keys count.
sources() { echo "deb [signed-by=$keyring] $mirror $1 main" >"$work/sources.list"; }
mkdir -p "$work/no-parts"
apt=(-o "APT::Architecture=$arch" -o "APT::Architectures=$arch" -o "Dir::State=$work"
  -o "Dir::State::Lists=$work/lists" -o "Dir::State::Status=$work/status" -o "Dir::Cache=$work"
  -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/no-parts"
  -o "Dir::Etc::Trusted=$work/no-trusted.gpg" -o "Dir::Etc::TrustedParts=$work/no-parts"
  -o Acquire::Languages=none -o Debug::NoLocking=1)
# As root apt hands downloads to its own unprivileged user, which cannot write here.
[ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
update() {
  apt-get "${apt[@]}" -qq update >"$work/update.log" 2>&1 || {
    cat "$work/update.log" >&2
    exit 1
  }
}
# The flavours of kernel image this index has, space-separated.
flavours() {
  local names
  names=$(apt-cache "${apt[@]}" pkgnames linux-image- || true)
  { grep -Ev '^linux-image-[0-9]' <<<"$names" || true; } | sort | paste -sd' ' -
}
sources "$release"
update

# A release that ships no kernel at all for the architecture (riscv64 in Debian 12): the next
# release's, from the same mirror and checked against the same keyring, which holds its keys.
next_release() {
  case $release in
    bookworm) echo trixie ;;
    trixie) echo forky ;;
  esac
}
if [ -z "$(flavours)" ] && next=$(next_release) && [ -n "$next" ]; then
  sources "$next"
  echo "fetch_kernel: this release has no kernel for $arch; taking $next's" >&2
  update
fi

# The flavour's package depends on the versioned image package that holds the kernel.
if ! apt-cache "${apt[@]}" show "$package" >/dev/null 2>&1; then
  flavours=$(flavours)
  rm -rf "$work"
  if [ -z "$flavours" ]; then
    echo "fetch_kernel: neither this release nor the next has a kernel for $arch" >&2
    exit 1
  fi
  echo "fetch_kernel: this release has no $package for $arch; it has $flavours" >&2
  exit 1
fi
versioned=$(apt-cache "${apt[@]}" depends "$package" |
  awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }')
# A mirror may not yet hold the newest image that its index names; an older one of the same
# flavour, from the same signed index, boots the same way.
flavour=${package#linux-image-}
# Read first, so that a failed apt-cache ends this script (set -e); no older image is no fault.
images=$(apt-cache "${apt[@]}" pkgnames linux-image-)
listed=$({
  echo "${versioned:-$package}"
  grep -E "^linux-image-[0-9][^ ]*-${flavour}\$" <<<"$images" | sort -rV || true
} | awk 'NF && !seen[$0]++')
mapfile -t candidates <<<"$listed"
for candidate in "${candidates[@]}"; do
  if (cd "$work" && apt-get "${apt[@]}" -qq download "$candidate" 2>>"$work/download.log"); then
    versioned=$candidate
    break
  fi
done
debs=$(find "$work" -maxdepth 1 -name '*.deb')
if [ -z "$debs" ]; then
  cat "$work/download.log" >&2
  exit 1
fi
deb=$(find "$work" -maxdepth 1 -name '*.deb' | head -n 1)
mkdir -p "$work/unpacked"
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work/unpacked" --wildcards './boot/vmlinu*'
kernel=$(find "$work/unpacked/boot" -name 'vmlinu*' | head -n 1)
# Some flavours ship the image gzipped; qemu boots the plain one on every machine.
if [ "$(head -c 2 "$kernel" | od -An -tx1 | tr -d ' ')" = 1f8b ]; then
  gzip -dc "$kernel" >"$image.part"
else
  cp "$kernel" "$image.part"
fi
echo "$versioned" >"$cache/$package.version"
mv "$image.part" "$image"
rm -rf "$work"
echo "$image"
