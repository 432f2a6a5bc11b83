#!/usr/bin/env bash
# The checker's verdict on a busy core: COMMAND (the checker, as its test runs it) at the lowest
# priority, pinned to one processor with six busy loops pinned beside it, so that the checker
# and every child it starts wait for that processor far longer than they run (about a minute in
# all). Every bound is on the time asleep, which a wait for a processor is not part of, so every
# check must still pass: a checker that counted the child's queue wait, or its own, as sleep
# fails here.
# Usage: busy_core_test.sh COMMAND...
set -euo pipefail
# The last processor this test may run on.
allowed=$(taskset -pc $$)
allowed=${allowed##*: }
last=${allowed##*[,-]}
loops=()
trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
for _ in 1 2 3 4 5 6; do
  taskset -c "$last" sh -c 'while :; do :; done' &
  loops+=($!)
done
echo "# six busy loops on processor $last"
nice -n 19 taskset -c "$last" "$@"
