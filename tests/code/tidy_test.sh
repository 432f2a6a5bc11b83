#!/usr/bin/env bash
# clang-tidy, with the checked-in .clang-tidy, over every file of src/ and tests/ that this build
# compiles (its compile database), headers included; findings are errors, named by file and line.
# Usage: tidy_test.sh RUN_CLANG_TIDY CLANG_TIDY BUILD_DIR SOURCE_DIR
set -euo pipefail
run_clang_tidy=$1
clang_tidy=$2
build=$3
source=$(cd "$4" && pwd -P)
"$run_clang_tidy" -quiet -clang-tidy-binary "$clang_tidy" -p "$build" \
  -header-filter="^$source/(src|tests)/" "^$source/(src|tests)/"
