#!/usr/bin/env bash
# Every C++ file of the project, against the checked-in .clang-format: any line that clang-format
# would change is a failure, named by file and line.
# Usage: format_test.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
clang_format=$1
cd "$2"
find src tests bench -name '*.cpp' -o -name '*.h' | sort |
  xargs "$clang_format" --dry-run --Werror --style=file
