#!/usr/bin/env bash
# Runs shellcheck over every shell script of the project (tools/, tests/, bench/, .ci/): any finding is
# a failure, named by file and line.
# Usage: shellcheck_test.sh SHELLCHECK SOURCE_DIR
set -euo pipefail
shellcheck=$1
cd "$2"
mapfile -t scripts < <({
  grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh' tools tests bench .ci
  find tests -name '*.sh'
} | sort -u)
echo "checking ${#scripts[@]} scripts"
"$shellcheck" --external-sources "${scripts[@]}"
