#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own. The folders
# of src/, top to bottom; a folder may include only folders below it, and
# util, a leaf, may be included by all and includes none of the others.
# The tools (tools/) stand beside the front-ends, above the rest of src/: they
# may include any folder of it but frontends. A fuzz target (fuzz/) may
# include the front-ends' header of what it fuzzes (NAME_fuzz.cpp:
# frontends/NAME.h) and nothing else of them.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
order=(frontends play engine parser save pictures text core world platform)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  [ "$1" = util ] && { echo 99; return; }
  echo -1
}
# The "#include" lines of a file as LINE:HEADER.
includes() { grep -n '^#include "' "$1" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/' || true; }
status=0
while IFS= read -r file; do
  folder=${file#src/}
  folder=${folder%%/*}
  own=$(rank "$folder")
  while IFS=: read -r line header; do
    target=${header%%/*}
    [ "$target" = "$header" ] && continue  # a header of the same folder, or a generated one
    theirs=$(rank "$target")
    [ "$theirs" = -1 ] && continue  # not one of the folders (a generated header, a library)
    if [ "$target" != "$folder" ] && { [ "$folder" = util ] || [ "$theirs" -le "$own" ]; }; then
      echo "$file:$line: $folder includes $header from above it"
      status=1
    fi
  done < <(includes "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
while IFS= read -r file; do
  allowed=""
  case $file in
    fuzz/*_fuzz.cpp) allowed=frontends/$(basename "$file" _fuzz.cpp).h ;;
  esac
  while IFS=: read -r line header; do
    if [[ $header == frontends/* ]] && [ "$header" != "$allowed" ]; then
      echo "$file:$line: ${file%%/*} includes $header of a front-end"
      status=1
    fi
  done < <(includes "$file")
done < <(find tools fuzz -name '*.cpp' -o -name '*.h' | sort)
exit $status
