#!/usr/bin/env bash
# Prints every function a Windows executable imports, as DLL!NAME, one a line, sorted: the import
# table as objdump -p shows it, where a DLL's lines follow its "DLL Name" line, a "vma:" heading
# first, then one line per function that starts with its address and ends with its name
# (binutils 2.40: "b048  355  ExitProcess"; 2.44: "0000b038  <none>  0163  ExitProcess").
# Usage: pe_imports.sh OBJDUMP EXE
set -euo pipefail
headers=$("$1" -p "$2")
awk '/^\tDLL Name: / { dll = $3; next }
  dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll "!" $NF }
  /^$/ { dll = "" }' <<<"$headers" | sort
