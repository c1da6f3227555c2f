#!/usr/bin/env bash
# The benchmark set: start-up (to the columns question, and to the game's
# first command prompt on the demo and on a game at the table capacities),
# the demo's steady-state script in 80 and 40 columns, the demo with its
# action table padded to capacity, the capacity game per command, the skip of
# a never-matching entry, an entry of the command's verb whose condition
# fails, the decode of a full-area picture, and a short and a long line of
# removed words, and the terminal front-end's move to a new picture, move back
# to a picture shown before and keystroke (in a tmux pane, with
# terminal_bench.sh: about two minutes; --no-terminal leaves them out). Prints
# per case the instructions (callgrind, when valgrind is installed), the microseconds
# and the peak memory (the highest maximum resident set of five runs, when
# /usr/bin/time is there).
# Costs per command and per decode are differences of two runs, so that the
# start-up drops out.
# Usage: bench.sh BUILD_DIR [--commands N] [--no-valgrind] [--no-terminal]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
commands=10000
use_valgrind=1
use_terminal=1
while [ $# -gt 0 ]; do
  case $1 in
    --commands) commands=$2; shift 2 ;;
    --no-valgrind) use_valgrind=0; shift ;;
    --no-terminal) use_terminal=0; shift ;;
    *) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v valgrind >/dev/null || use_valgrind=0
valgrind_note="(valgrind not installed: no instruction counts)"
# Some valgrind releases cannot read the debug information of every compiler.
if [ "$use_valgrind" = 1 ] &&
   ! valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/yarnspin" --version >/dev/null 2>&1; then
  use_valgrind=0
  valgrind_note="(valgrind cannot run this build: no instruction counts)"
fi
timer=/usr/bin/time
[ -x "$timer" ] || timer=

yarnspin=$build/yarnspin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- the games and scripts ------------------------------------------------
cp -r "$build/games/demo" "$work/demo"
padding=$("$here/make_padded.sh" "$build/yarnkit" "$here/../../games/demo" "$build/games/demo" "$work/padded")
"$here/make_capacity.sh" "$build/yarnkit" "$work/capacity" > /dev/null
# The demo with entries of a verb and noun the script types ("eat lantern")
# whose condition never holds (the player is never in limbo), after its last
# entry (before the tests at the source's end): each is selected, has its
# condition evaluated and fails.
failing=1000
mkdir -p "$work/failing"
cp "$build/games/demo"/*.PAK "$work/failing"/
awk -v n="$failing" '
  function pad() { for (i = 0; i < n; ++i) print "on eat lantern if in_room limbo do look"; done = 1 }
  /^test / && !done { pad() }
  { print }
  END { if (!done) pad() }' \
  "$here/../../games/demo/demo.yarn" > "$work/failing/failing.yarn"
"$build/yarnkit" compile "$work/failing/failing.yarn" -o "$work/failing/YRN01A.DAT" > /dev/null

# The steady state: twelve commands that walk the same rooms, look, read,
# take stock, ask for help and try something the game does not know, again
# and again; nothing changes for good, so every round costs the same.
cycle=$'n\nn\nexamine wheel\ns\nw\ne\ns\nlook\nread note\ni\nhelp\neat lantern\n'
rounds=$(( (commands + 11) / 12 ))
commands=$(( rounds * 12 ))
script() {  # COLUMNS ROUNDS TEXT
  { echo "$1"; echo n; for ((k = 0; k < $2; ++k)); do printf '%s' "$3"; done; } > "$work/script.$1.$2.txt"
  echo "$work/script.$1.$2.txt"
}

# ---- measuring ------------------------------------------------------------
instructions() {  # DIR INPUT PROGRAM ARGS...: the instructions of one run
  local dir=$1 input=$2
  shift 2
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" < "$input" 2>&1 >/dev/null) |
    awk '/Collected/ { print $NF }'
}
micros() {  # DIR INPUT PROGRAM ARGS...: the microseconds of one run
  local dir=$1 input=$2 start end
  shift 2
  start=$(date +%s%N)
  (cd "$dir" && "$@" < "$input" > /dev/null)
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
# The resident set varies from run to run (where the stack, the heap and the
# libraries land), so the figure is the highest of five runs.
peak() {  # DIR INPUT PROGRAM ARGS...: the maximum resident set in KB
  local dir=$1 input=$2 k kb highest=0
  shift 2
  [ -n "$timer" ] || { echo "-"; return; }
  for k in 1 2 3 4 5; do
    kb=$( (cd "$dir" && "$timer" -f %M "$@" < "$input" 2>&1 >/dev/null) | tail -1)
    [ "$kb" -gt "$highest" ] && highest=$kb
  done
  echo "$highest"
}
# per DIR INPUT_A INPUT_B COUNT PROGRAM ARGS...: the cost of one unit (one
# command, one decode) as (B - A) / COUNT, in instructions and microseconds.
per() {
  local dir=$1 a=$2 b=$3 count=$4 ia ib ta tb
  shift 4
  if [ "$use_valgrind" = 1 ]; then
    ia=$(instructions "$dir" "$a" "$@") ib=$(instructions "$dir" "$b" "$@")
    per_ir=$(( (ib - ia) / count ))
  else
    per_ir=-
  fi
  ta=$(micros "$dir" "$a" "$@") tb=$(micros "$dir" "$b" "$@")
  per_us=$(awk -v a="$ta" -v b="$tb" -v n="$count" 'BEGIN { printf "%.2f", (b - a) / n }')
}

rows=()
row() { rows+=("$(printf '| %-52s | %12s | %10s | %9s |' "$1" "$2" "$3" "$4")"); }

# Start-up, one run each: to the columns question (the input ends there,
# before the database is loaded), and to the game's first command prompt
# (80 columns, no saved game: the load, the opening actions and the first
# room described), where a player meets it.
: > "$work/empty.txt"
printf '80\nn\n' > "$work/opening.txt"
startup() {  # NAME DIR INPUT
  local ir=-
  [ "$use_valgrind" = 1 ] && ir=$(instructions "$2" "$3" "$yarnspin" --frontend=plain .)
  row "$1" "$ir" "$(micros "$2" "$3" "$yarnspin" --frontend=plain .)" "$(peak "$2" "$3" "$yarnspin" --frontend=plain .)"
}
startup "start-up to the columns question (demo)" "$work/demo" "$work/empty.txt"
startup "start-up to the game's first prompt (demo)" "$work/demo" "$work/opening.txt"
startup "start-up to the game's first prompt (capacity game)" "$work/capacity" "$work/opening.txt"

for columns in 80 40; do
  a=$(script "$columns" 0 "$cycle") b=$(script "$columns" "$rounds" "$cycle")
  per "$work/demo" "$a" "$b" "$commands" "$yarnspin" --frontend=plain .
  row "demo, $columns columns, per command ($commands)" "$per_ir" "$per_us" "$(peak "$work/demo" "$b" "$yarnspin" --frontend=plain .)"
  [ "$columns" = 80 ] && demo_ir=$per_ir
done

a=$(script 80 0 "$cycle") b=$(script 80 "$rounds" "$cycle")
per "$work/padded" "$a" "$b" "$commands" "$yarnspin" --frontend=plain .
padded_ir=$per_ir
row "padded table ($padding more entries), per command" "$per_ir" "$per_us" "$(peak "$work/padded" "$b" "$yarnspin" --frontend=plain .)"
if [ "$use_valgrind" = 1 ]; then
  row "  padded / demo" "$(awk -v p="$padded_ir" -v d="$demo_ir" 'BEGIN { printf "%.2f", p / d }')" "" ""
fi

# The capacity game: a corridor walked north and south, looked at, things
# examined, an inventory and a command no entry takes.
capacity_cycle=$'n\nn\nlook\nexamine n2\ns\ni\ns\nv9 n1\nexamine n104\nn\ns\nlook\n'
a=$(script 80 0 "$capacity_cycle") b=$(script 80 "$rounds" "$capacity_cycle")
per "$work/capacity" "$a" "$b" "$commands" "$yarnspin" --frontend=plain .
row "capacity game, 80 columns, per command ($commands)" "$per_ir" "$per_us" "$(peak "$work/capacity" "$b" "$yarnspin" --frontend=plain .)"

# A command that no entry takes walks the whole table: the padding's share of
# it, divided by the padding, is the cost of skipping one entry.
fails=$(( (rounds + 9) / 10 * 10 ))
a=$(script 80 0 $'eat lantern\n') b=$(script 80 "$fails" $'eat lantern\n')
per "$work/demo" "$a" "$b" "$fails" "$yarnspin" --frontend=plain .
demo_fail_ir=$per_ir demo_fail_us=$per_us
# per_entry NAME DIR ENTRIES: the row of one entry's cost, the game in DIR
# playing the same script with ENTRIES more entries than the demo.
per_entry() {
  local entry_ir=- entry_us
  per "$2" "$a" "$b" "$fails" "$yarnspin" --frontend=plain .
  [ "$use_valgrind" = 1 ] &&
    entry_ir=$(awk -v p="$per_ir" -v d="$demo_fail_ir" -v n="$3" 'BEGIN { printf "%.1f", (p - d) / n }')
  entry_us=$(awk -v p="$per_us" -v d="$demo_fail_us" -v n="$3" 'BEGIN { printf "%.4f", (p - d) / n }')
  row "$1" "$entry_ir" "$entry_us" ""
}
per_entry "skipping one never-matching entry" "$work/padded" "$padding"
per_entry "an entry of the command's verb whose condition fails" "$work/failing" "$failing"

decodes=$(( commands >= 1000 ? 1000 : 20 ))
for picture in R003 dense dense-doubled; do
  source=$work/demo/$picture.PAK
  [ "$picture" = R003 ] || source=--$picture
  per_ir=-
  if [ "$use_valgrind" = 1 ]; then
    ia=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/picture_bench" "$source" 1 2>&1 >/dev/null | awk '/Collected/ { print $NF }')
    ib=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/picture_bench" "$source" $((decodes + 1)) 2>&1 >/dev/null | awk '/Collected/ { print $NF }')
    per_ir=$(( (ib - ia) / decodes ))
  fi
  ta=$(micros "$work" "$work/empty.txt" "$build/picture_bench" "$source" 1)
  tb=$(micros "$work" "$work/empty.txt" "$build/picture_bench" "$source" $((decodes * 10 + 1)))
  per_us=$(awk -v a="$ta" -v b="$tb" -v n=$((decodes * 10)) 'BEGIN { printf "%.2f", (b - a) / n }')
  name="full-area picture decode ($picture)"
  [ "$picture" = R003 ] && name="full-area picture decode (demo R003.PAK)"
  row "$name" "$per_ir" "$per_us" ""
done

# A line's length: a command of twenty characters and one of two hundred, each
# the word the demo removes ("the") again and again, so that all the line's
# cost is reading, preparing and removing it; the longer may cost at most
# four times the shorter.
twenty=$(printf 'the %.0s' {1..5}) two_hundred=$(printf 'the %.0s' {1..50})
a=$(script 80 0 "$twenty"$'\n') b=$(script 80 "$fails" "$twenty"$'\n')
per "$work/demo" "$a" "$b" "$fails" "$yarnspin" --frontend=plain .
short_ir=$per_ir
row "a 20-character line of removed words, per command" "$per_ir" "$per_us" ""
a=$(script 80 0 "$two_hundred"$'\n') b=$(script 80 "$fails" "$two_hundred"$'\n')
per "$work/demo" "$a" "$b" "$fails" "$yarnspin" --frontend=plain .
row "a 200-character line of removed words, per command" "$per_ir" "$per_us" ""
if [ "$use_valgrind" = 1 ]; then
  row "  200 / 20 characters" "$(awk -v l="$per_ir" -v s="$short_ir" 'BEGIN { printf "%.2f", l / s }')" "" ""
fi

# The terminal front-end under callgrind in a tmux pane of 100 x 30 with 256
# colours, 40 columns: the dearer of two moves to a room whose picture is new,
# a move back to a picture shown before, and the dearest of three keystrokes
# of the line editor (each move counted until its pager's key, when the picture
# is drawn).
terminal_note=
if [ "$use_terminal" = 1 ]; then
  if [ "$use_valgrind" = 1 ] && [ -x "$build/yarnspin-terminal" ] && command -v tmux > /dev/null; then
    "$here/terminal_bench.sh" "$build" > "$work/terminal.txt"
    step_ir() {  # PATTERN: the highest count of the steps whose names match
      awk -F': ' -v p="$1" '$1 ~ p && $2 + 0 > m { m = $2 + 0 } END { print (m ? m : "-") }' "$work/terminal.txt"
    }
    row "terminal, a move to a room with a new picture" "$(step_ir '^move [12],')" "" ""
    row "terminal, a move back to a picture shown before" "$(step_ir '^move 3,')" "" ""
    row "terminal, a keystroke of the line editor" "$(step_ir '^keystroke')" "" ""
  else
    terminal_note="(the terminal rows need valgrind, tmux and yarnspin-terminal in the build)"
  fi
fi

printf '| %-52s | %12s | %10s | %9s |\n' "case" "instructions" "µs" "peak KB"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..54})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..11})"
printf '%s\n' "${rows[@]}"
[ "$use_valgrind" = 1 ] || echo "$valgrind_note"
[ -z "$terminal_note" ] || echo "$terminal_note"
