#!/usr/bin/env bash
# The programs that run on a server without a display (the sender service, the command-line
# tools) need no widget library: none of Qt's GUI libraries is among their dynamic needs.
#   tst_widget_free.sh PROGRAM...
set -euo pipefail
bad=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [[ -n $needed ]] || { echo "HATA: $program: no dynamic section read"; bad=1; continue; }
  if gui=$(grep -E '^libQt6(Gui|Widgets|PrintSupport|Charts|OpenGL)' <<<"$needed" | paste -sd' '); then
    echo "HATA: $(basename "$program") needs $gui"
    bad=1
  fi
done
exit $bad
