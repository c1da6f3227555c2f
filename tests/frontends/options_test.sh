#!/usr/bin/env bash
# The options as a player meets them, through the program itself: errors that
# say what is wrong, --columns answering the question, a directory without a
# game refused before any question, the configuration file (and the command
# line winning over it), and TERM=dumb falling back to the plain front-end,
# where each line typed shows once.
#
# Usage: options_test.sh YARNSPIN GAME_DIR
set -uo pipefail
exe=$(realpath "$1")
game=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_error "ARGS" "MESSAGE": exit status 2 and MESSAGE on standard error.
expect_error() {
  local args=$1 message=$2 status=0
  # shellcheck disable=SC2086
  timeout 20 "$exe" --frontend=plain $args "$game" < /dev/null > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "$args: exit status $status, expected 2"
  grep -qF -- "$message" "$work/err" || fail "$args: expected '$message' on standard error, got: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$args: something was played: $(head -3 "$work/out")"
}
expect_error "--delay-unit=abc" "--delay-unit: abc is not a number"
expect_error "--delay-unit=-5" "--delay-unit: -5 is out of range (0 to 60000)"
expect_error "--columns=50" "--columns: 50 is not one of 40, 80, -1"
expect_error "--scale=0" "--scale: 0 is out of range (1 to 16)"
expect_error "--scale=2.5" "--scale: 2.5 is not a whole number"
expect_error "--aspect=wide" "--aspect: wide is not one of square, 4:3"
expect_error "--frontend=paper" "--frontend: paper is not one of plain, terminal, window"
expect_error "--config=$work/missing" "cannot read the configuration file $work/missing"
# An empty value is a value, and the argument after it is not taken for it.
expect_error "--delay-unit=" "--delay-unit: an empty value is not a number"
expect_error "--columns=" "--columns: an empty value is not one of 40, 80, -1"
expect_error "--help=1" "--help takes no value"
expect_error "--version=yes" "--version takes no value"
# Numbers beyond any cast and numbers that are no number are refused as such.
expect_error "--scale=inf" "--scale: inf is out of range (1 to 16)"
expect_error "--scale=1e300" "--scale: 1e300 is out of range (1 to 16)"
expect_error "--scale=-1e300" "--scale: -1e300 is out of range (1 to 16)"
expect_error "--delay-unit=nan" "--delay-unit: nan is not a number"
expect_error "--delay-unit=inf" "--delay-unit: inf is out of range (0 to 60000)"
# A control byte in a value reaches the message escaped.
expect_error "--columns="$'\e[2J' "--columns: \x1B[2J is not one of 40, 80, -1"
if grep -q $'\e' "$work/err"; then fail "a raw escape reached the option's message"; fi
# A configuration file of the wrong kind is refused, never read from or waited on.
expect_error "--config=$work" "cannot read the configuration file $work: is a directory"
mkfifo "$work/fifo"
expect_error "--config=$work/fifo" "cannot read the configuration file $work/fifo: is a named pipe"

# A directory without a database is refused at once, naming it.
mkdir "$work/empty"
status=0
"$exe" --frontend=plain "$work/empty" < /dev/null > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] || fail "empty directory: exit status $status"
grep -qF "$work/empty: no adventure database" "$work/err" || fail "empty directory: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "empty directory: a question was asked"

# --columns answers the question as if the answer were typed.
printf '80\nlook\n' | "$exe" --frontend=plain "$game" > "$work/typed" 2>&1
printf 'look\n' | "$exe" --frontend=plain --columns=80 "$game" > "$work/answered" 2>&1
cmp -s "$work/typed" "$work/answered" || fail "--columns=80 differs from typing 80: $(diff "$work/typed" "$work/answered")"
printf 'look\n' | "$exe" --frontend plain --columns 80 --no-beep "$game" > "$work/spaced" 2>&1
cmp -s "$work/typed" "$work/spaced" || fail "--columns 80 differs from typing 80: $(diff "$work/typed" "$work/spaced")"

# The configuration file gives defaults; the command line wins; faults name the line.
mkdir -p "$XDG_CONFIG_HOME/yarnspin"
config="$XDG_CONFIG_HOME/yarnspin/config"
printf '# my settings\n\ncolumns = 80\nbeep=no\n' > "$config"
printf 'look\n' | "$exe" --frontend=plain "$game" > "$work/configured" 2>&1
cmp -s "$work/typed" "$work/configured" || fail "columns=80 in the configuration file was not used"
printf '40\nlook\n' | "$exe" --frontend=plain --columns=40 "$game" > "$work/forty" 2>&1
grep -qF "How many columns(40/80)? 40" "$work/forty" || fail "--columns=40 did not win over the file"
# --help lists the player's commands and every key of both front-ends. The
# help is read whole first: grep -q ends at its first match, and the program
# still writing would then meet a closed pipe.
"$exe" --help > "$work/help" 2>&1
grep -qF "$config" "$work/help" || fail "--help does not name $config"
for listed in "!RESTORE: " "!HELP: " "UNDO or !UNDO: " "PON and POFF: " "Keys in the terminal:" \
  "  F1: this help" "  F3: restore" "  Ctrl-D on an empty line" "Keys in the window:" "  F12: " "  Alt+Enter: "; do
  grep -qF -- "$listed" "$work/help" || fail "--help does not list $listed"
done
printf 'columns=80\ndelay-unit=fast\n' > "$config"
expect_error "" "$config: line 2: delay-unit: fast is not a number"
printf 'printer=x.txt\n' > "$config"
expect_error "" "$config: line 1: printer is not a setting of the file"
printf 'columns\n' > "$config"
expect_error "" "$config: line 1: not a name=value line"
for setting in "scale=inf:scale: inf is out of range (1 to 16)" "scale=1e300:scale: 1e300 is out of range" \
  "delay-unit=nan:delay-unit: nan is not a number"; do
  printf '%s\n' "${setting%%:*}" > "$config"
  expect_error "" "$config: line 1: ${setting#*:}"
done
# What the file says reaches the message with its control bytes escaped.
printf 'col\033]0;title\007umns=80\n' > "$config"
expect_error "" "$config: line 1: col\x1B]0;title\x07umns is not a setting of the file"
printf 'columns=\033[2J\n' > "$config"
expect_error "" "$config: line 1: columns: \x1B[2J is not one of 40, 80, -1"
if grep -q $'\e' "$work/err"; then fail "a raw escape from the configuration file reached the message"; fi
printf 'columns=80\n' > "$work/other"
printf 'look\n' | "$exe" --frontend=plain --config="$work/other" "$game" > "$work/other-out" 2>&1
cmp -s "$work/typed" "$work/other-out" || fail "--config=FILE was not read"
# --config= reads none, and the game named after it is still the game.
printf 'columns=40\n' > "$config"
printf '80\nlook\n' | "$exe" --frontend=plain --config= "$game" > "$work/none" 2>&1
cmp -s "$work/typed" "$work/none" || fail "--config= GAME: $(diff "$work/typed" "$work/none")"
rm "$config"
printf '80\nlook\n' | "$exe" --frontend=plain --record= "$game" > "$work/none" 2>&1
cmp -s "$work/typed" "$work/none" || fail "--record= GAME: $(diff "$work/typed" "$work/none")"
mkdir "$config"
expect_error "" "cannot read the configuration file $config: is a directory"
rmdir "$config"

# A leading ~ in a file value is the home directory, on the command line and
# in the file; ~NAME is NAME's.
mkdir "$work/home" "$work/start"
(cd "$work/start" && printf 'look\n' | HOME="$work/home" "$exe" --frontend=plain --columns=80 \
  --save-dir=~/saves --transcript=~/transcript.txt "$game" > /dev/null 2>&1)
[ -d "$work/home/saves" ] || fail "--save-dir=~/saves did not make the folder in the home directory"
[ -s "$work/home/transcript.txt" ] || fail "--transcript=~/transcript.txt was not written in the home directory"
printf 'save-dir=~/kept\n' > "$config"
(cd "$work/start" && printf 'look\n' | HOME="$work/home" "$exe" --frontend=plain --columns=80 "$game" > /dev/null 2>&1)
[ -d "$work/home/kept" ] || fail "save-dir=~/kept in the configuration file did not use the home directory"
rm "$config"
[ -z "$(ls -A "$work/start")" ] || fail "a folder named ~ was made: $(ls -A "$work/start")"
user=$(id -un)
userhome=$(getent passwd "$user" | cut -d: -f6)
expect_error "--config=~$user/no-such-yarnspin-config" \
  "cannot read the configuration file $userhome/no-such-yarnspin-config: does not exist"

# A default configuration file that cannot be reached (here a folder on its
# path is a file) is said once and played without; --config=FILE still stops.
touch "$work/not-a-folder"
printf 'look\n' | XDG_CONFIG_HOME="$work/not-a-folder" "$exe" --frontend=plain --columns=80 "$game" \
  > "$work/unreached" 2> "$work/err"
cmp -s "$work/typed" "$work/unreached" || fail "an unreachable default configuration: not played: $(cat "$work/err")"
[ "$(grep -c "cannot read the configuration file $work/not-a-folder/yarnspin/config: .*; playing without it" \
  "$work/err")" = 1 ] || fail "an unreachable default configuration: $(cat "$work/err")"
expect_error "--config=$work/not-a-folder/config" "cannot read the configuration file $work/not-a-folder/config"

# A terminal ncurses cannot drive: the plain front-end, with one line saying so.
printf 'look\n' | TERM=dumb "$exe" --frontend=terminal --columns=80 "$game" > "$work/dumb" 2> "$work/err"
if ! grep -qF "not available in this build" "$work/err"; then
  grep -qF "playing in the plain front-end" "$work/err" || fail "TERM=dumb: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "TERM=dumb: more than one line: $(cat "$work/err")"
  cmp -s "$work/typed" "$work/dumb" || fail "TERM=dumb: not the plain front-end's tape"
fi

# Played so at a real terminal, which echoes what is typed, each line typed
# shows once, after its prompt.
if command -v tmux > /dev/null; then
  socket="$work/tmux"
  tmux -S "$socket" new-session -d -x 80 -y 24 "TERM=dumb '$exe' --columns=80 '$game' 2>/dev/null; sleep 60"
  screen_holds() {  # screen_holds COUNT TEXT: wait up to 10 s for COUNT lines holding TEXT
    for _ in $(seq 100); do
      [ "$(tmux -S "$socket" capture-pane -p -S -100 | grep -cF -- "$2")" -ge "$1" ] && return 0
      sleep 0.1
    done
    return 1
  }
  screen_holds 1 "I WANT YOU TO" || fail "dumb terminal: no prompt: $(tmux -S "$socket" capture-pane -p)"
  tmux -S "$socket" send-keys "look" Enter
  screen_holds 2 "I WANT YOU TO" || fail "dumb terminal: no prompt after look"
  tmux -S "$socket" capture-pane -p -S -100 > "$work/dumb-screen"
  tmux -S "$socket" kill-server
  [ "$(grep -c "I WANT YOU TO look$" "$work/dumb-screen")" = 1 ] || fail "dumb terminal: $(cat "$work/dumb-screen")"
  if grep -qx "look" "$work/dumb-screen"; then fail "dumb terminal: the line typed shows twice"; fi
fi

[ "$failures" = 0 ] && echo "options: all checks passed"
exit $((failures > 0))
