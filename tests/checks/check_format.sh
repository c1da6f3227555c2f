#!/usr/bin/env bash
# Fails when a C++ source or header of the tree differs from what clang-format
# makes of it with the checked-in .clang-format, or when a .cpp file does not
# open with a comment saying what it is for; lists the files to mend.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
formatter=${CLANG_FORMAT:-clang-format}
command -v "$formatter" >/dev/null || { echo "$formatter not found"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools fuzz cmake -name '*.cpp' -o -name '*.h')
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  "$formatter" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
uncommented=()
for f in "${files[@]}"; do
  [[ -f "$f" && "$f" == *.cpp ]] || continue
  head -n 1 "$f" | grep -q '^// ' || uncommented+=("$f")
done
status=0
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (run clang-format -i):\n'; printf '  %s\n' "${bad[@]}"; status=1
fi
if [ ${#uncommented[@]} -gt 0 ]; then
  printf 'no opening comment saying what the file is for:\n'; printf '  %s\n' "${uncommented[@]}"; status=1
fi
exit $status
