#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a folder above its own. The
# folders, top to bottom; a folder may include only folders below it, and
# util, a leaf, may be included by all and includes none of the others.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
order=(frontends play engine parser save pictures text core world platform)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  [ "$1" = util ] && { echo 99; return; }
  echo -1
}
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
  done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
exit $status
