#!/usr/bin/env bash
# Rewrites includes of the former src/app folder ("app/X.h") to the folder the
# header lives in now (src/data, src/shell or src/frameworks), in every source
# under src/, tests/, bench/ and tools/. Run from the repository root after a
# merge that brought the split; it is idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
left=()
while IFS= read -r file; do
  for inc in $(grep -oE '#include "app/[A-Za-z0-9_]+\.h"' "$file" | sed -E 's/#include "app\/(.*)"/\1/' | sort -u); do
    target=""
    for dir in data shell frameworks; do
      if [ -f "src/$dir/$inc" ]; then target="$dir"; break; fi
    done
    if [ -n "$target" ]; then
      sed -i "s|#include \"app/$inc\"|#include \"$target/$inc\"|" "$file"
    else
      left+=("$file: app/$inc")
    fi
  done
done < <(grep -rlE '#include "app/' src tests bench tools 2>/dev/null || true)
# Tests that include a helper header of the former tests/app folder by a relative path.
while IFS= read -r file; do
  for inc in $(grep -oE '#include "\.\./app/[A-Za-z0-9_]+\.h"' "$file" | sed -E 's/#include "\.\.\/app\/(.*)"/\1/' | sort -u); do
    for dir in data shell; do
      if [ -f "tests/$dir/$inc" ]; then sed -i "s|#include \"../app/$inc\"|#include \"../$dir/$inc\"|" "$file"; fi
    done
  done
done < <(grep -rlE '#include "\.\./app/' tests bench 2>/dev/null || true)
# The program's whole schema is put together in the shell's core now.
while IFS= read -r file; do
  sed -i -E 's/(^|[^A-Za-z_:])Schema::migrate\((\*?[A-Za-z_.>-]+(\(\))?)\)/\1ProgramSchema::migrate(\2)/g; s/(^|[^A-Za-z_:])Schema::migrations\(\)/\1ProgramSchema::steps()/g' "$file"
  if grep -q 'ProgramSchema::' "$file" && ! grep -q '"shell/ProgramSchema.h"' "$file"; then
    sed -i '0,/^#include "/s//#include "shell\/ProgramSchema.h"\n#include "/' "$file"
  fi
done < <(grep -rlE 'Schema::(migrate\(\*?[A-Za-z_.>-]+(\(\))?\)|migrations\(\))' tests bench tools 2>/dev/null || true)
if [ -d tests/app ] && [ -n "$(ls -A tests/app 2>/dev/null)" ]; then
  echo "tests/app still holds files: data-layer tests go to tests/data, the shell's to tests/shell:" >&2
  ls tests/app >&2
fi
if [ -d src/app ] && [ -n "$(ls -A src/app 2>/dev/null)" ]; then
  echo "src/app still holds files: move the data-layer ones to src/data and the shell's to src/shell:" >&2
  ls src/app >&2
fi
if [ ${#left[@]} -gt 0 ]; then
  echo "includes of headers not found in src/data, src/shell or src/frameworks:" >&2
  printf '  %s\n' "${left[@]}" >&2
  exit 1
fi
