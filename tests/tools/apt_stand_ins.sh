# Stand-ins for apt-get, apt-cache, dpkg-query, dpkg and id that answer as Debian's do, for the
# tests of tools/setup and tools/test. Sourced; `apt_stand_ins BIN STATE` writes them into BIN,
# keeping their state in STATE:
#   STATE/archive    the packages the archive has, one a line
#   STATE/installed  the packages installed, one a line
#   STATE/updated    there once `apt-get update` has run: until then the lists are empty, as in
#                    Debian's container images, and apt-cache and apt-get know no package
#   STATE/provides   lines PACKAGE PROGRAM: installing PACKAGE puts PROGRAM on PATH (in BIN)
#   STATE/log        every apt-get command line, and dpkg's --add-architecture, in order
# dpkg's foreign architectures are STAND_IN_FOREIGN, i386 unless set.
# An unknown package is unknown to every form: `apt-cache show` fails with 100, `apt-cache policy`
# and `madison` say nothing with status 0 (as apt does), `dpkg-query -W` fails with 1, and
# `apt-get install` fails with 100. `id -u` answers STAND_IN_UID (0 unless set).
# shellcheck shell=bash
apt_stand_ins() {
  local bin=$1 state=$2
  mkdir -p "$bin" "$state"
  touch "$state/archive" "$state/installed" "$state/provides" "$state/log"
  cat >"$bin/apt-cache" <<EOF
#!/bin/sh
state=$state
EOF
  cat >>"$bin/apt-cache" <<'EOF'
command=$1
shift
known() { [ -f "$state/updated" ] && grep -qx -- "$1" "$state/archive"; }
for package in "$@"; do
  case $package in -*) continue ;; esac
  case $command in
    show) known "$package" || { echo "E: No packages found" >&2; exit 100; }
      printf 'Package: %s\n\n' "$package" ;;
    policy | madison) ! known "$package" || printf '%s:\n  Candidate: 1.0\n' "$package" ;;
    *) echo "apt-cache stand-in: no $command" >&2; exit 100 ;;
  esac
done
EOF
  cat >"$bin/apt-get" <<EOF
#!/bin/sh
state=$state
bin=$bin
EOF
  cat >>"$bin/apt-get" <<'EOF'
echo "$*" >>"$state/log"
command=""
for word in "$@"; do case $word in -*) ;; *) command=$word; break ;; esac; done
case $command in
  update) touch "$state/updated" ;;
  install)
    seen=""
    for word in "$@"; do
      case $word in -* | install) continue ;; esac
      [ -f "$state/updated" ] && grep -qx -- "$word" "$state/archive" ||
        { echo "E: Unable to locate package $word" >&2; exit 100; }
      seen="$seen $word"
    done
    for word in $seen; do
      echo "$word" >>"$state/installed"
      program=$(awk -v p="$word" '$1 == p { print $2 }' "$state/provides")
      [ -z "$program" ] || { printf '#!/bin/sh\n' >"$bin/$program"; chmod +x "$bin/$program"; }
    done ;;
  *) echo "apt-get stand-in: no $command" >&2; exit 100 ;;
esac
EOF
  cat >"$bin/dpkg-query" <<EOF
#!/bin/sh
state=$state
EOF
  cat >>"$bin/dpkg-query" <<'EOF'
package=""
for word in "$@"; do case $word in -*) ;; *) package=$word ;; esac; done
grep -qx -- "$package" "$state/installed" ||
  { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
printf 'install ok installed'
EOF
  cat >"$bin/dpkg" <<EOF
#!/bin/sh
state=$state
EOF
  cat >>"$bin/dpkg" <<'EOF'
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) echo "${STAND_IN_FOREIGN-i386}" ;;
  --add-architecture) echo "dpkg $*" >>"$state/log" ;;
  *) echo "dpkg stand-in: no $1" >&2; exit 2 ;;
esac
EOF
  # shellcheck disable=SC2016 # the stand-in's own variable
  printf '#!/bin/sh\necho "${STAND_IN_UID:-0}"\n' >"$bin/id"
  chmod +x "$bin/apt-cache" "$bin/apt-get" "$bin/dpkg-query" "$bin/dpkg" "$bin/id"
}
