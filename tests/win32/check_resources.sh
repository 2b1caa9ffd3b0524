#!/bin/sh
# Fails unless the program carries its icon, the manifest for version 6 of the common controls and
# per-monitor DPI awareness (with the older system-wide declaration beside it), and its version in
# its resources.
#   check_resources.sh <objdump> <program.exe>
objdump=$1
program=$2
# The resource types at the top level of the resource directory.
types=$("$objdump" -p "$program" | sed -n '/The .rsrc Resource Directory section/,$p' |
  sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p')
status=0
for wanted in "3 icon" "e icon group" "10 version" "18 manifest"; do
  id=${wanted%% *}
  if ! echo "$types" | grep -qx "$id"; then
    echo "$program has no ${wanted#* } resource"
    status=1
  fi
done
if ! strings -e l "$program" | grep -q 'Microsoft.Windows.Common-Controls' &&
   ! strings "$program" | grep -q 'Microsoft.Windows.Common-Controls'; then
  echo "$program's manifest does not ask for the common controls"
  status=1
fi
# Windows scales the bitmap of a program that declares no DPI awareness, and blurs its text.
for wanted in '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true<' \
  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2[,<]'; do
  if ! strings "$program" | grep -q "$wanted"; then
    echo "$program's manifest lacks $wanted"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "icon, manifest and version present"
exit $status
