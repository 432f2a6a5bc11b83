#!/usr/bin/env bash
# The user's build, tools/build's `delay` preset, and the plain `cmake -S . -B ...` that a packager
# runs make the same bytes as the release preset that the tests check: built from the same
# sources in folders of their own and compared. Each configures no test and leaves warnings as
# warnings, read from its configured cache, so that a newer compiler's first new warning stops
# no distribution's build. The plain build's install, under any prefix, writes exactly the
# program and the man page. The plain build also builds, the same bytes, with nothing on PATH but
# what the README says it needs: CMake, make, the C++ compiler with its binutils, sh, awk, gzip
# and the core utilities (Debian's coreutils).
# Usage: user_build_test.sh SOURCE_DIR WORK_DIR RELEASE_BINARY
set -u
source_dir=$1
work=$2
release=$3
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

# cached DIR VARIABLE VALUE: the configured cache of DIR holds VARIABLE=VALUE.
cached() {
  local value
  value=$(sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt")
  if [ "$value" = "$3" ]; then pass "$(basename "$1"): $2 is $3"; else fail "$(basename "$1"): $2 is $3" "[$value]"; fi
}

# built NAME DIR CONFIGURE...: CONFIGURE (run in the source folder) into DIR builds the release's
# bytes, and configures no test and no warning as an error.
built() {
  local name=$1 dir=$2
  shift 2
  rm -rf "$dir"
  if ! (cd "$source_dir" && "$@" -B "$dir" >/dev/null &&
    "${build_env[@]}" cmake --build "$dir" >/dev/null); then
    fail "$name builds"
    return
  fi
  if cmp "$release" "$dir/delay"; then
    pass "$name builds the release's bytes"
  else
    fail "$name builds the release's bytes" "$(stat -c %s "$release" "$dir/delay" | paste -sd' ' -) bytes"
  fi
  cached "$dir" CMAKE_BUILD_TYPE Release
  cached "$dir" DELAY_TESTS OFF
  cached "$dir" DELAY_WERROR OFF
}

# What runs the build, before cmake --build: nothing but PATH's own.
build_env=()
built "the delay preset" "$work" cmake --preset delay
# The plain build a packager runs, with no preset and no option.
built "a plain build" "$work-plain" cmake -S .
for prefix in "$work-prefix/usr/local" "$work-prefix/a prefix with spaces"; do
  installed=$(cmake --install "$work-plain" --prefix "$prefix" >/dev/null && cd "$prefix" && find . -type f | sort | paste -sd' ' -)
  if [ "$installed" = "./bin/delay ./share/man/man1/delay.1" ]; then
    pass "a plain install under $prefix: the program and the man page"
  else
    fail "a plain install under $prefix: the program and the man page" "[$installed]"
  fi
done
# The plain build with a PATH of only the programs the README's sentence names.
named=$work-named-path
rm -rf "$named"
mkdir -p "$named"
binutils=binutils-$(dpkg-architecture -qDEB_HOST_GNU_TYPE | tr _ -)
if files=$(dpkg -L coreutils binutils "$binutils"); then
  programs=(cmake make c++ sh awk gzip)
  for file in $files; do
    case $file in /bin/* | /usr/bin/*) programs+=("$(basename "$file")") ;; esac
  done
  for program in "${programs[@]}"; do
    found=$(command -v "$program") || { fail "on PATH: $program"; continue; }
    ln -sf "$found" "$named/$program"
  done
  build_env=(env "PATH=$named")
  built "a plain build with only what the README names on PATH" "$work-named" \
    env "PATH=$named" cmake -S .
  build_env=()
else
  fail "the programs of coreutils and binutils" "dpkg -L"
fi
# Kept to look at when a check failed.
finish && rm -rf "$work" "$work-plain" "$work-prefix" "$work-named" "$named"
