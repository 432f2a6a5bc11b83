#!/usr/bin/env bash
# Builds the Debian package twice with CPack and checks it: the same bytes both times, no error
# or warning from lintian, exactly the expected files, the expected fields, and the binary in it,
# unpacked, runs silently with status 0 (through RUNNER, such as qemu-user, when one is given).
# Its copyright file and changelog are read back as Debian's tools read them (deb_metadata.py).
# The Architecture field is ARCH, the target's row of targets.tsv, and the binary in the package
# is one that Debian's own description of that architecture (dpkg-architecture) fits: its ELF
# class, byte order and, on ARM, float ABI (eabihf: Tag_ABI_VFP_args); and its machine the row's,
# all read from the format (elf_headers_test.py --identity).
# The package is PACKAGE, not Debian's own `delay` (another program), and conflicts with it; its
# file is FILE, as release-files.tsv names it.
# Usage: deb_package_test.sh BUILD_DIR LINTIAN PYTHON ARCH ELF_MACHINE PACKAGE FILE [-- RUNNER...]
set -u
build=$1
lintian=$2
python=$3
arch=$4
elf_machine=$5
package=$6
file=$7
shift 7
[ $# -gt 0 ] && shift
runner=("$@")
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"
# shellcheck source=tests/packaging/packed_twice.sh
source "$(dirname "$0")/packed_twice.sh"

work=$build/deb-test
packed_twice "$build" "$work" DEB "$file" 1 || { finish; exit; }
deb=$work/1/$file

# The README's install and removal lines, as tools/try-fresh runs them for this release and
# architecture: the first installs this very file, the second removes this package.
if lines=$("$(dirname "$0")/../../tools/readme-commands" "install linux" \
  "$(dpkg-deb --field "$deb" Version)" "$arch"); then
  install=$(sed -n 1p <<<"$lines")
  remove=$(sed -n 2p <<<"$lines")
  if [ "${install##* }" = "./$(basename "$deb")" ]; then
    pass "the README's install line names $(basename "$deb")"
  else
    fail "the README's install line names $(basename "$deb")" "$install"
  fi
  if [ "${remove##* }" = "$package" ] && [ "$(wc -l <<<"$lines")" -eq 2 ]; then
    pass "the README's removal line names $package"
  else
    fail "the README's removal line names $package" "$lines"
  fi
else
  fail "the README's install lines"
fi

# With the informational tags too: an override that no longer applies is reported among them.
if findings=$("$lintian" --fail-on error,warning --display-info "$deb" 2>/dev/null) &&
  ! grep -E 'unused-override|mismatched-override' <<<"$findings"; then
  pass lintian
else
  fail lintian "$findings"
fi

expected="./usr/
./usr/bin/
./usr/bin/delay
./usr/share/
./usr/share/doc/
./usr/share/doc/$package/
./usr/share/doc/$package/changelog.gz
./usr/share/doc/$package/copyright
./usr/share/lintian/
./usr/share/lintian/overrides/
./usr/share/lintian/overrides/$package
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/delay.1.gz"
contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sort)
if [ "$contents" = "$expected" ]; then pass contents; else fail contents "$contents"; fi

field() { dpkg-deb --field "$deb" "$1"; }
for expect in "Package $package" "Conflicts delay" "Architecture $arch" "Section utils" "Depends " \
  "Pre-Depends "; do
  name=${expect%% *}
  want=${expect#* }
  got=$(field "$name")
  if [ "$got" = "$want" ]; then pass "field $name"; else fail "field $name" "[$got], want [$want]"; fi
done

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
docs=$unpacked/usr/share/doc/$package
gzip -dc "$docs/changelog.gz" >"$work/changelog"
if report=$("$python" "$(dirname "$0")/deb_metadata.py" "$docs/copyright" "$work/changelog" \
  "$(field Version)" "$(dirname "$0")/../../LICENSE" "$(field Package)"); then
  pass metadata
else
  fail metadata "$report"
fi

binary=$unpacked/usr/bin/delay
debian() { dpkg-architecture -a "$(field Architecture)" -q "$1" 2>/dev/null; }
if report=$("$python" "$(dirname "$0")/../linux/elf_headers_test.py" "$binary" --identity \
  "$(debian DEB_HOST_ARCH_BITS)" "$(debian DEB_HOST_ARCH_ENDIAN)" "$elf_machine" \
  "$(debian DEB_HOST_ARCH_ABI)"); then
  pass "ELF class, byte order, machine and float ABI"
else
  fail "ELF class, byte order, machine and float ABI" "$(grep -v '^ok' <<<"$report")"
fi
expect_runs_silently "${runner[@]}" "$binary"

rm -rf "$work" "$work.log"
finish
