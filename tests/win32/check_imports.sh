#!/bin/sh
# Fails when a Windows program of the build imports a DLL that is not Windows' own: the program is
# one .exe that runs on a bare Windows, with no compiler runtime beside it.
#   check_imports.sh <objdump> <build folder>
objdump=$1
build=$2
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|ole32|oleaut32|shell32|shlwapi|wininet|ws2_32|advapi32|msvcrt|ucrtbase|version|uxtheme|imm32|api-ms-win-.*)\.dll$'
status=0
count=0
# The Wine prefixes in the build folder (the tests' and the end-to-end suite's) hold Wine's own
# programs, which are not ours.
programs=$(find "$build" -name '*wine-prefix' -prune -o -name '*.exe' -not -path '*/CMakeFiles/*' -print)
for exe in $programs; do
  count=$((count + 1))
  for dll in $("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    if ! echo "$dll" | grep -Eq "$allowed"; then
      echo "$exe imports $dll, which Windows does not have"
      status=1
    fi
  done
done
if [ "$count" -eq 0 ]; then
  echo "no .exe found under $build"
  exit 1
fi
if [ "$status" -eq 0 ]; then
  echo "$count programs, each importing only Windows' own DLLs"
fi
exit $status
