#!/usr/bin/env bash
# Checks that the source folders' libraries are linked one way and that every
# include of a program header stays inside the including library or the ones it
# links: a header of a library above (or of an unlinked side) is refused, so a
# dependency cannot run back up the order even where the static linker would
# let it through. Usage: check-layers.sh <repository root>
set -euo pipefail
root="${1:-.}"
widgetsDir="${2:-}"
declare -A widgetHeader
if [ -n "$widgetsDir" ]; then
  [ -d "$widgetsDir" ] || { echo "no such folder: $widgetsDir"; exit 1; }
  for h in "$widgetsDir"/*; do widgetHeader["${h##*/}"]=1; done
fi
cd "$root/src"

declare -A owner deps
# Libraries and their sources, and their links, from each folder's CMakeLists.txt.
while read -r kind target item; do
  if [ "$kind" = src ]; then owner["$item"]="$target"; else deps["$target"]+=" $item"; fi
done < <(for f in */CMakeLists.txt; do
  dir="${f%/CMakeLists.txt}"
  awk -v dir="$dir" '
    { gsub(/#.*/, "") }
    /(lnjxc_(core|ui)_library|add_executable)\(/ { match($0, /(library|executable)\([A-Za-z0-9_]+/); t = substr($0, RSTART, RLENGTH); sub(/.*\(/, "", t); mode = "src"; sub(/.*(library|executable)\([A-Za-z0-9_]+/, "") }
    /target_link_libraries\(/ { match($0, /libraries\([A-Za-z0-9_]+/); t = substr($0, RSTART + 10, RLENGTH - 10); mode = "dep"; sub(/.*libraries\([A-Za-z0-9_]+/, "") }
    mode != "" {
      closing = index($0, ")")
      line = closing ? substr($0, 1, closing - 1) : $0
      n = split(line, w, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        if (mode == "src" && w[i] ~ /\.(cpp|h)$/) print "src", t, dir "/" w[i]
        if (mode == "dep" && w[i] ~ /^lnjxc_/) print "dep", t, w[i]
      }
      if (closing) mode = ""
    }' "$f"
done)

# Everything a library reaches through its links.
declare -A reach
closure() {
  local t="$1" seen=" " todo="${deps[$1]:-}" d
  while [ -n "${todo// /}" ]; do
    set -- $todo; d="$1"; shift; todo="$*"
    case "$seen" in *" $d "*) continue ;; esac
    seen+="$d "
    todo+=" ${deps[$d]:-}"
  done
  reach["$t"]="$seen"
}
fail=0
for t in $(printf '%s\n' "${owner[@]}" | sort -u); do
  closure "$t"
  case "${reach[$t]}" in *" $t "*) echo "library $t links back to itself"; fail=1 ;; esac
done

# The library of every file: the one that lists it, else the one that lists
# its source file, else the first core library of its folder (a header-only
# file of a widget library is listed in that library's sources).
declare -A folderLib lib
for k in "${!owner[@]}"; do
  dir="${k%%/*}"
  case "${owner[$k]}" in *_core|lnjxc_data) folderLib["$dir"]="${owner[$k]}" ;;
    *) [ -n "${folderLib[$dir]:-}" ] || folderLib["$dir"]="${owner[$k]}" ;; esac
done
mapfile -t files < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | grep '/' | sort)
for f in "${files[@]}"; do
  base="${f%.*}"
  lib["$f"]="${owner[$f]:-${owner[$base.cpp]:-${folderLib[${f%%/*}]:-}}}"
done

for f in "${files[@]}"; do
  mine="${lib[$f]}"
  [ -z "$mine" ] && { echo "$f: in no library"; fail=1; continue; }
  while IFS= read -r inc; do
    [ -n "$inc" ] && [ -n "${lib[$inc]:-}" ] || continue
    theirs="${lib[$inc]}"
    [ "$theirs" = "$mine" ] && continue
    case "${reach[$mine]:-}" in *" $theirs "*) ;; *)
      echo "$f ($mine) includes $inc ($theirs), which it does not link"; fail=1 ;;
    esac
  done < <(sed -nE 's/^#include "([a-z]+\/[A-Za-z0-9_/]+\.h)".*/\1/p' "$f")
done

# Core libraries build without Qt Widgets: none of their files may include a widget header.
if [ -n "$widgetsDir" ]; then
  for f in "${files[@]}"; do
    case "${lib[$f]}" in *_core|lnjxc_data) ;; *) continue ;; esac
    while IFS= read -r h; do
      [ -n "$h" ] && [ -n "${widgetHeader[${h##*/}]:-}" ] || continue
      echo "$f (${lib[$f]}) includes the widget header <$h>"; fail=1
    done < <(sed -nE 's/^#include <(QtWidgets\/)?([A-Za-z0-9_.]+)>.*/\2/p' "$f")
  done
fi

[ "$fail" = 0 ] && echo "layers: every include runs down the link order"
exit "$fail"
