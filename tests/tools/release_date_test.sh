#!/usr/bin/env bash
# The release date that cmake/release_date.cmake reads from the changelog's top entry, for tops
# of each kind (offsets east and west of UTC, January, February, a leap day, the last second of
# a year, two entries), against GNU date: the epoch of the moment, and the date as the entry
# writes it (the man page's).
# Usage: release_date_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2016 # CMake expands these, not the shell
printf 'include(%s/cmake/release_date.cmake)\nmessage("${DELAY_SOURCE_DATE_EPOCH} ${DELAY_RELEASE_DATE}")\n' \
  "$source_dir" >"$work/print.cmake"

# entry DATE...: a changelog whose entries are dated DATE..., the newest first.
entry() {
  local date
  for date in "$@"; do
    printf 'delay-seconds (1.0.0) unstable; urgency=medium\n\n  * A release.\n\n'
    printf ' -- The delay authors <delay-authors@users.noreply.example.org>  %s\n\n' "$date"
  done
}

for dates in "Mon, 21 Dec 2026 00:00:00 +0000" "Tue, 05 Feb 2030 13:45:30 -0130" \
  "Wed, 01 Jan 2031 00:30:00 +1400" "Tue, 29 Feb 2028 12:00:00 +0530" \
  "Fri, 31 Dec 1999 23:59:59 -1200" "Sat, 01 Mar 2025 08:00:00 +0100|Sun, 01 Dec 2024 00:00:00 +0000"; do
  IFS='|' read -ra tops <<<"$dates"
  entry "${tops[@]}" >"$work/changelog"
  newest=${tops[0]}
  want="$(date -d "$newest" +%s) $(read -r _ day month year _ <<<"$newest"; date -u -d "$day $month $year" +%F)"
  got=$(cmake -DDELAY_CHANGELOG="$work/changelog" -P "$work/print.cmake" 2>&1)
  if [ "$got" = "$want" ]; then pass "$dates"; else fail "$dates" "[$got], want [$want]"; fi
done
finish
