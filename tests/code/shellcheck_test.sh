#!/usr/bin/env bash
# Runs shellcheck over every shell script of the project (tools/, tests/, bench/, .ci/): any finding is
# a failure, named by file and line.
# Usage: shellcheck_test.sh SHELLCHECK SOURCE_DIR
set -euo pipefail
shellcheck=$1
cd "$2"
# Listed first, so that a failed listing ends the test (set -e) instead of checking fewer scripts.
listed=$({
  grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh' tools tests bench .ci
  find tests -name '*.sh'
} | sort -u)
mapfile -t scripts <<<"$listed"
echo "checking ${#scripts[@]} scripts"
"$shellcheck" --external-sources "${scripts[@]}"
