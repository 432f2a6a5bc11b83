#!/usr/bin/env bash
# Builds the RPM package twice with CPack and checks it as an RPM user would trust it: the same
# bytes both times; nothing that rpmlint finds, with the project's filters
# (packaging/rpm/rpmlint.toml, each with its reason); its header (rpm_metadata.py, by rpm's own
# library) held to the Debian package of the same build; and a real install into an empty root
# with `rpm --root` by the README's own lines (the file its install line names, the package its
# removal line names), where `rpm -V` finds nothing changed, the installed program is byte for
# byte this build's and runs silently with status 0 (through RUNNER, such as qemu-user, when one
# is given), and the removal leaves no file of it behind. Its file is FILE, as release-files.tsv
# names it.
# Usage: rpm_package_test.sh BUILD_DIR RPMLINT PYTHON ARCH NAME VERSION SOURCE_DATE_EPOCH FILE
#        [-- RUNNER...]
set -u
build=$1
rpmlint=$2
python=$3
arch=$4
name=$5
version=$6
epoch=$7
file=$8
shift 8
[ $# -gt 0 ] && shift
runner=("$@")
here=$(dirname "$0")
# shellcheck source=tests/checks.sh
source "$here/../checks.sh"
# shellcheck source=tests/packaging/packed_twice.sh
source "$here/packed_twice.sh"

work=$build/rpm-test
packed_twice "$build" "$work" RPM "$file" 1 || { finish; exit; }
package=$work/1/$file

findings=$("$rpmlint" -c "$here/../../packaging/rpm/rpmlint.toml" "$package" 2>&1)
# Its closing count, with the filtered findings counted apart on rpmlint 2.7 (Debian 13).
if grep -Eq " 0 errors, 0 warnings(, [0-9]+ filtered)?, 0 badness" <<<"$findings"; then
  pass rpmlint
else
  fail rpmlint "$findings"
fi

# The Debian package of the same build, whose fields and changelog the header must repeat.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" \
  -D CPACK_OUTPUT_FILE_PREFIX="$work/deb" >"$work.log" 2>&1 || fail "cpack DEB" "$(cat "$work.log")"
deb=$(find "$work/deb" -maxdepth 1 -name '*.deb')
dpkg-deb --field "$deb" >"$work/fields"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - --wildcards '*/changelog.gz' | gzip -dc >"$work/changelog"
if report=$("$python" "$here/rpm_metadata.py" "$package" "$work/fields" "$work/changelog" "$name" \
  "$version" "$arch" "$epoch"); then
  pass "header"
else
  fail "header" "$(grep -v '^ok' <<<"$report")"
fi

# The README's lines, as a user of this release on this architecture types them: the install
# line's file is this package, the removal line's name the package's.
example=$("$here/../../tools/targets" --where debian=amd64 rpm_arch)
if lines=$("$here/../../tools/readme-commands" "install rpm" "$version" "$arch" "$example"); then
  installs=$(grep -c " install \./$file\$" <<<"$lines")
  removal=$(grep " remove " <<<"$lines" | head -1)
  if [ "$installs" -ge 1 ] && [ "$installs" -eq "$(grep -c " install " <<<"$lines")" ]; then
    pass "the README's install lines name $file"
  else
    fail "the README's install lines name $file" "$lines"
  fi
  if [ "${removal##* }" = "$name" ]; then
    pass "the README's removal line names $name"
  else
    fail "the README's removal line names $name" "$lines"
  fi
else
  fail "the README's install lines"
  removal=" $name"
fi

# Installed into an empty root, as far as this host can: rpm itself, where dnf or zypper would
# resolve no dependency (there is none). A package of another architecture than this host's
# installs only when told to.
root=$work/root
mkdir -p "$root"
# The database where the RPM family keeps it: Debian's rpm keeps its own in the user's home.
rpm() { command rpm --root "$root" --dbpath /var/lib/rpm "$@"; }
rpm --initdb
other=()
[ "$arch" = "$(command rpm --eval '%{_arch}')" ] || other=(--ignorearch)
if rpm -i "${other[@]}" "$package"; then pass "rpm -i"; else fail "rpm -i"; fi
if verified=$(rpm -V "$name" 2>&1) && [ -z "$verified" ]; then
  pass "rpm -V: nothing changed"
else
  fail "rpm -V: nothing changed" "$verified"
fi
if cmp "$root/usr/bin/delay" "$build/delay"; then
  pass "the installed program is this build's, byte for byte"
else
  fail "the installed program is this build's, byte for byte"
fi
expect_runs_silently "${runner[@]}" "$root/usr/bin/delay"
if rpm -e "${removal##* }"; then pass "rpm -e"; else fail "rpm -e"; fi
# What is left is rpm's own database, and the folders that no package owns.
left=$(find "$root" -not -type d -not -path "$root/var/lib/rpm*" -not -path "$root/usr/lib/sysimage/rpm*")
if [ -z "$left" ] && [ ! -e "$root/usr/share/licenses/$name" ]; then
  pass "the removal leaves nothing of it"
else
  fail "the removal leaves nothing of it" "$left"
fi

rm -rf "$work" "$work.log"
finish
