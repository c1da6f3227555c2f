#!/usr/bin/env bash
# Writes the link order of the headless yarnspin's start-up code
# (src/frontends/yarnspin.order): the functions a start runs, from the
# program's entry to the game's first prompt on the demo and on to the end at
# end of input, as callgrind names them. The linker (lld) places them side by
# side at the start of the program text, so that the start touches a few
# pages of code instead of nearly every page. A name no longer in the
# program is passed over; a function new to the start-up is placed as if
# unlisted, so an old list costs memory, never correctness. Run it again when
# the start-up code changes much. Given several builds (the default preset's
# and the package's: each level of optimisation inlines other functions), the
# list holds the functions of each. valgrind must be able to read the builds.
#   make_order.sh BUILD_DIR...   (builds with yarnspin and the demo)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: make_order.sh BUILD_DIR..." >&2; exit 2; }
out=$(cd "$here/../.." && pwd)/src/frontends/yarnspin.order
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.txt"
printf '80\nn\n' > "$work/first-prompt.txt"
printf '40\nn\n' > "$work/first-prompt-40.txt"
runs=()
for build in "$@"; do
  build=$(cd "$build" && pwd)
  rm -rf "$work/demo"
  cp -r "$build/games/demo" "$work/demo"
  for input in empty first-prompt first-prompt-40; do
    run=$work/run.${#runs[@]}.cg
    (cd "$work/demo" && valgrind --tool=callgrind --demangle=no --callgrind-out-file="$run" \
      "$build/yarnspin" --frontend=plain . < "$work/$input.txt" > /dev/null 2>&1)
    runs+=("$run")
  done
done
# The names in the order callgrind first met them, each once: not the
# addresses of code without a name, nor callgrind's own, and a name's
# second copy ('2) is the name.
cat "${runs[@]}" | sed -n 's/^c\{0,1\}fn=([0-9]*) //p' | grep -v -e '^0x' -e '^(' | sed "s/'[0-9]*\$//" |
  awk '!seen[$0]++' > "$work/names"
# The C library picks each string function's code for the processor when the
# program starts (__memcpy_avx_unaligned_erms under valgrind, another on the
# machine that runs it): all the forms of each one used are listed after it.
for build in "$@"; do nm --defined-only "$build/yarnspin" | awk '{print $3}'; done | sort -u > "$work/symbols"
sed -n 's/^\(__[a-z0-9]*\)_\(sse\|ssse\|avx\|evex\).*/\1_/p' "$work/names" | sort -u |
  while read -r base; do grep -F -e "$base" "$work/symbols" | grep "^$base" || true; done > "$work/forms"
{
  echo "# The start-up's functions, placed first in yarnspin's code; written by tools/bench/make_order.sh."
  cat "$work/names" "$work/forms" | awk '!seen[$0]++'
} > "$out"
echo "$(($(wc -l < "$out") - 1)) functions in $out"
