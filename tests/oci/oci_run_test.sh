#!/usr/bin/env bash
# The image of this host's own architecture, loaded from the OCI archive and run by the README's
# own two commands (its part "container", as tools/readme-commands reads it, with 2 for 30), with
# podman and no daemon, in a storage folder of its own: `delay 2` waits 2 s, writes nothing and
# exits 0; with no argument it ends at once; it runs as user 65532:65532, not root; and a
# running container stops within a few seconds, with --init promptly and without it by SIGKILL
# after the stop timeout (as PID 1 of its namespace the program gets no default action for
# SIGTERM or SIGINT, the kernel's rule).
# runc, cgroupfs and limits of its own, in a containers.conf of the test's (so that the README's
# commands run as written): crun and raising the limits fail on hosts with cgroup v1 in hybrid
# mode and without CAP_SYS_RESOURCE; these run on those and on cgroup v2 alike.
# Usage: oci_run_test.sh ARCHIVE VERSION
set -u
archive=$1
version=$2
image=localhost/delay:$version
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
# Podman 5 warns on every command where cgroup v1 is in use; the warning would read as output.
export PODMAN_IGNORE_CGROUPSV1_WARNING=1
podman=(podman --root "$work/storage" --runroot "$work/run" --storage-driver vfs)
cat >"$work/containers.conf" <<'EOF'
[containers]
default_ulimits = ["nofile=1024:1024", "nproc=1024:1024"]
netns = "none"
[engine]
cgroup_manager = "cgroupfs"
events_logger = "file"
runtime = "runc"
EOF
export CONTAINERS_CONF=$work/containers.conf
trap '"${podman[@]}" rm --all --force >/dev/null 2>&1; "${podman[@]}" rmi --all --force >/dev/null 2>&1; rm -rf "$work"' EXIT

# The README's lines: podman, then its words, each run here with the storage options after podman.
if ! lines=$("$(dirname "$0")/../../tools/readme-commands" container "$version" "$(dpkg --print-architecture)"); then
  fail "the README's container commands"
  finish
  exit
fi
read -ra load <<<"$(sed -n 1p <<<"$lines")"
read -ra run <<<"$(sed -n 2p <<<"$lines")"
if [ "${load[*]:0:3}" = "podman load -i" ] && [ "${load[3]:-}" = "$(basename "$archive")" ] &&
  [ ${#load[@]} -eq 4 ] && [ "${run[*]:0:2}" = "podman run" ] && [ "${run[-1]}" = 30 ] &&
  [ "${run[-2]}" = "$image" ]; then
  pass "the README loads $(basename "$archive") and runs $image"
else
  fail "the README loads $(basename "$archive") and runs $image" "$lines"
  finish
  exit
fi
if (cd "$(dirname "$archive")" && "${podman[@]}" "${load[@]:1}") >"$work/load.log" 2>&1; then
  pass "the README's podman load"
else
  fail "the README's podman load" "$(cat "$work/load.log")"
  finish
  exit
fi
milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# run_case NAME LOWEST HIGHEST ARGUMENT...: the README's run line with ARGUMENT... for its 30:
# status 0, nothing written, between LOWEST and HIGHEST ms.
run_case() {
  local name=$1 lowest=$2 highest=$3 start output status took
  shift 3
  start=$(milliseconds)
  output=$("${podman[@]}" "${run[@]:1:${#run[@]}-2}" "$@" 2>&1)
  status=$?
  took=$(($(milliseconds) - start))
  if [ $status -eq 0 ] && [ -z "$output" ] && [ $took -ge "$lowest" ] && [ $took -lt "$highest" ]; then
    pass "$name ($took ms)"
  else
    fail "$name" "status $status, $took ms, output [$output]"
  fi
}
run_case "the README's run with 2: waits 2 s, silent, status 0" 2000 12000 2
run_case "run with no argument: ends at once" 0 10000

# stop_case NAME OPTION...: a container waiting 60 s ends within a few seconds of podman stop -t 1.
stop_case() {
  local name=$1 id start took
  shift
  id=$("${podman[@]}" run --detach "$@" "$image" 60) || { fail "$name" "no container"; return; }
  sleep 1
  start=$(milliseconds)
  "${podman[@]}" stop --time 1 "$id" >/dev/null 2>&1
  took=$(($(milliseconds) - start))
  if [ "$("${podman[@]}" inspect --format '{{.State.Running}}' "$id" 2>&1)" = false ] && [ $took -lt 8000 ]; then
    pass "$name ($took ms)"
  else
    fail "$name" "$took ms"
  fi
  "${podman[@]}" rm --force "$id" >/dev/null 2>&1
}
# Not root: the image's own user, which the running program has, as the kernel reports it.
id=$("${podman[@]}" run --detach "$image" 60)
pid=$("${podman[@]}" inspect --format '{{.State.Pid}}' "$id")
ids=$(awk '/^Uid:|^Gid:/ { printf "%s %s ", $2, $3 }' "/proc/$pid/status" 2>&1)
if [ "$ids" = "65532 65532 65532 65532 " ]; then
  pass "runs as 65532:65532"
else
  fail "runs as 65532:65532" "process $pid: real and effective uid, gid [$ids]"
fi
"${podman[@]}" rm --force "$id" >/dev/null 2>&1

stop_case "podman stop -t 1 with --init: ends" --init
stop_case "podman stop -t 1 without --init: ends by SIGKILL after the timeout"

finish
