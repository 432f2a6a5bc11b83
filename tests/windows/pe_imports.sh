#!/usr/bin/env bash
# Prints every function a Windows executable imports, as DLL!NAME, one a line, sorted: the import
# table as objdump -p shows it, where a DLL's name lines follow its "DLL Name" line.
# Usage: pe_imports.sh OBJDUMP EXE
set -euo pipefail
headers=$("$1" -p "$2")
awk '/^\tDLL Name: / { dll = $3; next }
  dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll "!" $3 }
  /^$/ { dll = "" }' <<<"$headers" | sort
