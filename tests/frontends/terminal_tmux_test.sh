#!/usr/bin/env bash
# Plays a fixture game through the terminal front-end inside a detached tmux
# session: sends keys, reads the pane and checks the prompt, the line editor
# (editing keys, history), both modes in terminals of 80x24 and 40 columns by
# 24 rows (the 80-column screen broken into pieces there), reading back with PageUp and PageDown, the undo key, paging and its
# cue in 40 columns (the first page up showing what has just left the text
# window), the picture area, resizing, Ctrl-D asking before it ends
# unsaved play, and that the terminal is given back as it was, with the last
# screenful of text left in it, after the end of the game, a fatal error and
# Ctrl-C, and --scroll (no key waits, the picture kept). The lines recorded
# with --record must replay through the plain front-end. In 256 colours,
# the pictures as drawn look as ncurses' own repaint draws them, also in a
# terminal as wide as the picture that erases in the current background.
#
# Usage: terminal_tmux_test.sh YARNSPIN GAME_DIR
set -euo pipefail
exe=$(realpath "$1")
game=$(realpath "$2")
src=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
sock="yarn-terminal-test-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No configuration file of the user running the tests.
export XDG_CONFIG_HOME="$work/config"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  tm capture-pane -p -t yarn 2>/dev/null || true
  exit 1
}
pane() { tm capture-pane -p -t yarn; }
# Polls the pane until `text` shows (or, with -n, is gone).
wait_for() {
  local negate=0
  [ "$1" = -n ] && { negate=1; shift; }
  for _ in $(seq 200); do
    if pane | grep -qF -- "$1"; then [ $negate = 0 ] && return 0; else [ $negate = 1 ] && return 0; fi
    sleep 0.05
  done
  if [ $negate = 0 ]; then fail "never showed: $1"; else fail "never went away: $1"; fi
}
wait_file() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "the program did not end ($1)"
}
keys() { tm send-keys -t yarn "$@"; }
# A picture of the whole picture area in four colour bands, the room picture
# of the fixture's first room.
make_picture() {
  {
    printf '\xfd\x00\x00\x00\x00\xd8\x00'                                       # mark, segment, offset, length
    printf '\xe0\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x19\x50\x00\x00\x00'   # L, blue, palette 1, S, E, W
    local half r values=(55 aa ff 1b)
    for half in 0 1; do
      for r in $(seq 0 49); do printf "\\xff\\x${values[$((r * 4 / 50))]}"; done
    done
  } > "$1/R001.PAK"
}
# The terminal after a run: the normal screen, a visible cursor, the modes as before.
check_restored() {
  [ "$(tm display -p -t yarn '#{alternate_on}')" = 0 ] || fail "run $1: still on the alternate screen"
  [ "$(tm display -p -t yarn '#{cursor_flag}')" = 1 ] || fail "run $1: the cursor is hidden"
  cmp -s "$work/stty.before.$1" "$work/stty.after.$1" || fail "run $1: terminal modes not restored"
}
# The typed form of undo, as the front-ends define it.
undo_form() { sed -n 's/.*kUndoCommand = "\(.*\)";.*/\1/p' "$src/src/core/undo.h"; }
cursor_line() { pane | sed -n "$(($(tm display -p -t yarn '#{cursor_y}') + 1))p" | sed 's/ *$//'; }
block_characters() { pane | head -n 20 | grep -c '[▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐░▒▓▔▕▖▗▘▙▚▛▜▝▞▟]' || true; }

cat > "$work/run.sh" <<EOF
cd "\$1"
stty -g > "$work/stty.before.\$2"
"$exe" --frontend=terminal --delay-unit=0 --record="$work/record.\$2" \$3 .
echo "\$?" > "$work/status.\$2"
stty -g > "$work/stty.after.\$2"
exec sleep 600
EOF
mkdir "$work/game" "$work/broken"
echo "not a database" > "$work/broken/YRN01A.DAT"
cp "$game"/YRN*.DAT "$work/game/"
make_picture "$work/game"
tm new-session -d -s yarn -x 80 -y 24 "bash $work/run.sh $work/game 1"

# Run 1: 80 columns in 80x24, the line editor and the history, reading back,
# the undo key, the end of the game.
wait_for "How many columns(40/80)?"
keys 80 Enter
wait_for "I WANT YOU TO"
keys lokk BSpace BSpace ok
wait_for "YOU, I WANT YOU TO look"
keys Enter
keys Xlok Left o Home DC Enter "get lamp" Enter
wait_for "Taken."
keys Up Up
for _ in $(seq 100); do [ "$(cursor_line)" = "YOU, I WANT YOU TO look" ] && break; sleep 0.05; done
[ "$(cursor_line)" = "YOU, I WANT YOU TO look" ] || fail "up twice shows: $(cursor_line)"
keys Up Down Down Up Enter i Enter
wait_for "I'm carrying a brass lamp."
# The banner has scrolled off the top; PageUp shows it again, PageDown past
# the newest line and any other key go back to the game.
pane | grep -qF "Illustrated text adventures" && fail "the banner has not scrolled off"
keys PPage
wait_for "PgUp/PgDn: read back"
pane | grep -qF "Illustrated text adventures" || fail "PageUp does not show the banner"
keys NPage NPage
wait_for -n "PgUp/PgDn: read back"
keys PPage
wait_for "PgUp/PgDn: read back"
keys x
wait_for -n "PgUp/PgDn: read back"
[ "$(cursor_line)" = "YOU, I WANT YOU TO" ] || fail "the key that ends reading back was typed: $(cursor_line)"
# The undo key types the undo command.
keys F2
for _ in $(seq 100); do grep -qxF -- "$(undo_form)" "$work/record.1" 2>/dev/null && break; sleep 0.05; done
# Ctrl-D on an empty line ends the input, but asks first: play is unsaved.
keys C-d
wait_for "Quit without saving? (Y/N)"
keys n
wait_for -n "Quit without saving?"
keys quit Enter
wait_for "play again?"
# What undo does there is said over the top row (80x24 has none to spare),
# not over the question.
wait_for "Undo (F2, UNDO) takes back"
[ "$(cursor_line)" = "The game is now over. Do you want to play again? ?" ] ||
  fail "the hint covers the question: $(cursor_line)"
# The game's own quit asks too, as Ctrl-D does.
keys n Enter
wait_for "Quit without saving? (Y/N)"
keys y
wait_file "$work/status.1"
[ "$(cat "$work/status.1")" = 0 ] || fail "run 1 ended with status $(cat "$work/status.1")"
check_restored 1
# The last screenful stays in the terminal; the undo took the inventory back.
wait_for "Undone: I"
pane | grep -qF "play again?" || fail "the last text is not left in the terminal"
expected=$'80\nlook\nlook\nget lamp\nlook\ni\n'"$(undo_form)"$'\nquit\nn'
[ "$(cat "$work/record.1")" = "$expected" ] || fail "run 1 recorded: $(cat "$work/record.1")"
(cd "$work/game" && "$exe" --frontend=plain . < "$work/record.1" > "$work/replay.txt")
grep -qF "I'm carrying a brass lamp." "$work/replay.txt" || fail "the record does not replay"

# Run 2: 40 columns with pictures in 80x24 and 40x24: paging, the picture
# area, reading back what left the text window, resizing, Ctrl-C.
tm respawn-pane -k -t yarn "bash $work/run.sh $work/game 2"
wait_for "How many columns(40/80)?"
keys 40 Enter
# The opening description fills the text window: the prompt waits for a key.
wait_for "brass lamp"
wait_for "▼"
pane | grep -qF "I WANT YOU TO" && fail "the prompt did not wait for the paging key"
keys Space
wait_for "I WANT YOU TO"
# The text window is 40 columns, centred in the 80 of the terminal.
pane | grep -q '^ \{20\}YOU, I WANT YOU TO' || fail "the text window is not centred"
[ "$(block_characters)" = 0 ] || fail "a picture before there is one"
keys z Enter
wait_for -n "brass lamp"
keys z Enter
for _ in $(seq 100); do [ "$(block_characters)" -gt 0 ] && break; sleep 0.05; done
[ "$(block_characters)" -gt 0 ] || fail "the picture area is not drawn"
# The opening description left the text window long ago; reading back shows
# it in place of the picture, and the picture comes back after.
keys PPage
wait_for "PgUp/PgDn: read back"
pane | grep -qF "brass lamp" || fail "reading back does not show what left the text window"
keys Escape
wait_for -n "PgUp/PgDn: read back"
for _ in $(seq 100); do [ "$(block_characters)" -gt 0 ] && break; sleep 0.05; done
[ "$(block_characters)" -gt 0 ] || fail "the picture is not drawn again after reading back"
# After more than a view of text, the first PageUp ends with what has just
# left the text window (the reply before the last), not a view further back.
for command in look look look look look look "xyzzy lamp" "get lamp"; do
  keys "$command" Enter
  for _ in $(seq 200); do
    case "$(cursor_line)" in *"YOU, I WANT YOU TO") break ;; esac
    pane | grep -qF "▼" && keys Space
    sleep 0.05
  done
  case "$(cursor_line)" in *"YOU, I WANT YOU TO") ;; *) fail "no prompt after $command" ;; esac
done
keys PPage
wait_for "PgUp/PgDn: read back"
pane | grep -qF "I Don't know how to XYZZY something!" || fail "the first PageUp skips what has just left the text window"
keys Escape
wait_for -n "PgUp/PgDn: read back"
# A terminal just as wide as the game: the text window at its left edge.
tm resize-window -t yarn -x 40 -y 24
for _ in $(seq 100); do pane | grep -q '^YOU, I WANT YOU TO' && break; sleep 0.05; done
pane | grep -q '^YOU, I WANT YOU TO' || fail "not laid out for 40x24"
[ "$(block_characters)" -gt 0 ] || fail "no picture in 40x24"
tm resize-window -t yarn -x 30 -y 20
wait_for "the terminal is 30 x 20:"
tm resize-window -t yarn -x 100 -y 32
wait_for "I WANT YOU TO"
pane | grep -q '^ \{30\}YOU, I WANT YOU TO' || fail "not laid out again after the resize"
[ "$(block_characters)" -gt 0 ] || fail "the picture is not drawn again after the resize"
keys get
wait_for "YOU, I WANT YOU TO get"
keys C-c
wait_file "$work/status.2"
check_restored 2

# Run 3: a fatal error; its message is shown after the terminal is restored.
tm respawn-pane -k -t yarn "bash $work/run.sh $work/broken 3"
wait_for "How many columns(40/80)?"
keys 80 Enter
wait_file "$work/status.3"
[ "$(cat "$work/status.3")" = 1 ] || fail "run 3 ended with status $(cat "$work/status.3")"
check_restored 3
wait_for "YRN01A.DAT: "

# Run 4: a save that fails (nothing can be written in /proc) keeps the game's
# reply, and the reason shows on the bottom rows until the next key. Played
# on the demo, when it has been built beside the program.
demo="$(dirname "$exe")/games/demo"
if [ -d "$demo" ]; then
  tm respawn-pane -k -t yarn "bash $work/run.sh $demo 4 --save-dir=/proc"
  wait_for "How many columns(40/80)?"
  keys 80 Enter
  wait_for "old saved game"
  keys n Enter "get tinderbox" Enter save Enter
  wait_for "SAVE GAME AREA"
  keys a Enter
  wait_for "Save area not found!"
  wait_for "the game was not saved: /proc/SAVEGA.DAT"
  keys i
  wait_for -n "the game was not saved"
  keys Enter
  wait_for "I'm carrying a tinderbox."
  keys C-c
  wait_file "$work/status.4"
  check_restored 4
fi
# Run 5: 40x24 shows the 80-column text screen in pieces of 40 columns, so
# the start-up question can be read and the 80-column game played there.
tm resize-window -t yarn -x 40 -y 24
tm respawn-pane -k -t yarn "bash $work/run.sh $work/game 5"
wait_for "How many columns(40/80)?"
pane | grep -qxF "pictures are desired reply 80." || fail "the 80-column banner is not broken at 40 columns"
[ "$(cursor_line)" = "How many columns(40/80)?" ] || fail "the cursor is not after the question: $(cursor_line)"
keys 80 Enter
wait_for "I WANT YOU TO"
keys look Enter
wait_for "YOU, I WANT YOU TO look"
# As the screen scrolls, its pieces move up between terminal rows: no row may
# keep the end of a longer piece that was there before. The pane must be the
# same as the one drawn afresh for a terminal of another size.
keys "get lamp" Enter i Enter "go north" Enter
wait_for "ok. I see an exit south."
sleep 0.3
pane > "$work/pieces.scrolled"
tm resize-window -t yarn -x 40 -y 25
tm resize-window -t yarn -x 40 -y 24
sleep 0.5
pane > "$work/pieces.redrawn"
cmp -s "$work/pieces.scrolled" "$work/pieces.redrawn" ||
  fail "rows keep text of earlier pieces: $(diff "$work/pieces.scrolled" "$work/pieces.redrawn")"
# Too small even for that: the size asked for is the narrowest that plays.
tm resize-window -t yarn -x 30 -y 20
wait_for "The game needs 40 x 24,"
tm resize-window -t yarn -x 40 -y 24
wait_for "I WANT YOU TO"
keys C-c
wait_file "$work/status.5"
check_restored 5
# Run 6: on the demo in 80x26 (a spare row below the screen): the help key,
# the room's name on the spare row and in the terminal's title, a save
# question left with Escape, undo at the play-again question, and the
# restore key with its undo.
if [ -d "$demo" ]; then
  mkdir "$work/saves"
  tm resize-window -t yarn -x 80 -y 26
  tm respawn-pane -k -t yarn "bash $work/run.sh $demo 6 --save-dir=$work/saves"
  wait_for "How many columns(40/80)?"
  keys 80 Enter
  wait_for "old saved game"
  keys n Enter
  wait_for "I WANT YOU TO"
  keys F1
  wait_for "UNDO or !UNDO: take back the last line"
  wait_for "F3: restore a saved game"
  for command in "get tinderbox" n e e; do keys "$command" Enter; sleep 0.2; done
  wait_for "A windy ledge above a deep gorge. A plank"
  for _ in $(seq 100); do tm display -p -t yarn '#{pane_title}' | grep -qF "A windy ledge" && break; sleep 0.05; done
  tm display -p -t yarn '#{pane_title}' | grep -qF "A windy ledge above a deep gorge" ||
    fail "the title does not name the room: $(tm display -p -t yarn '#{pane_title}')"
  [ "$(pane | tail -n 1 | sed 's/^ *//; s/ *$//')" = "A windy ledge above a deep gorge" ] ||
    fail "the spare row does not name the room: $(pane | tail -n 1)"
  keys save Enter
  wait_for "SAVE GAME AREA (A-D) ?"
  keys Escape
  wait_for "Not saved."
  [ -z "$(ls "$work/saves")" ] || fail "a save was written after Escape: $(ls "$work/saves")"
  keys save Enter
  wait_for "B: empty"
  keys b Enter
  for _ in $(seq 100); do [ -s "$work/saves/SAVEGB.DAT" ] && break; sleep 0.05; done
  keys "quickly cross the bridge" Enter
  wait_for "play again?"
  wait_for "Undo (F2, UNDO) takes back the last line"
  keys F2
  wait_for "Undone: QUICKLY CROSS THE BRIDGE"
  keys w Enter
  wait_for "A muddy lane"
  keys F3
  wait_for "Which save game area (A-D) ?"
  wait_for "B: A windy ledge above a deep gorge, 2"
  keys b Enter
  wait_for "Undone: QUICKLY CROSS THE BRIDGE"
  for _ in $(seq 100); do [ "$(cursor_line)" = "SPINNER, I WANT YOU TO" ] && break; sleep 0.05; done
  pane | tail -n 8 | grep -qF "A windy ledge above a deep gorge. A plank" || fail "the restore does not describe the room"
  keys F2
  wait_for "Undone: !RESTORE"
  keys C-c
  wait_file "$work/status.6"
  check_restored 6
fi
# Run 7: --pixel-pictures on a terminal without pixel graphics says that the
# pictures are drawn in character cells instead, until the first key.
tm resize-window -t yarn -x 80 -y 24
tm respawn-pane -k -t yarn "env TERM=vt100 bash $work/run.sh $work/game 7 --pixel-pictures"
wait_for "pictures are drawn in character cells"
keys 8
wait_for -n "pictures are drawn in character cells"
keys 0 Enter
wait_for "I WANT YOU TO"
keys C-c
wait_file "$work/status.7"
# Run 8: the shelf. Two games put there by yarnkit install; started with no
# game in a directory without one, the terminal offers them by name and
# plays the one chosen. --list prints them.
kit="$(dirname "$exe")/yarnkit"
if [ -x "$kit" ]; then
  mkdir -p "$work/data" "$work/nowhere" "$work/src/first" "$work/src/second"
  cp "$game"/YRN*.DAT "$work/src/first/"
  cp "$game"/YRN*.DAT "$work/src/second/"
  XDG_DATA_HOME="$work/data" "$kit" install "$work/src/first" > /dev/null || fail "yarnkit install first"
  XDG_DATA_HOME="$work/data" "$kit" install "$work/src/second" > /dev/null || fail "yarnkit install second"
  listed=$(cd "$work/nowhere" && XDG_DATA_HOME="$work/data" "$exe" --list)
  for name in first second; do
    printf '%s\n' "$listed" | grep -qxF "$name	$work/data/yarnspin/games/$name" || fail "--list: $listed"
  done
  cat > "$work/shelf.sh" <<EOF
cd "$work/nowhere"
XDG_DATA_HOME="$work/data" "$exe" --frontend=terminal --delay-unit=0
echo "\$?" > "$work/status.8"
exec sleep 600
EOF
  tm respawn-pane -k -t yarn "bash $work/shelf.sh"
  wait_for "the games on the shelf"
  wait_for "first"
  number=$(pane | sed -n 's/^\([0-9]\{1,\}\) *second$/\1/p')
  [ -n "$number" ] || fail "the shelf does not offer second"
  keys "$number" Enter
  wait_for "How many columns(40/80)?"
  keys 80 Enter
  wait_for "I WANT YOU TO"
  keys C-c
  wait_file "$work/status.8"
fi
# Run 9: --scroll in 40 columns with the picture: no key waits, the text
# window moves up a row at a time below the picture, which stays, and
# PageUp reads back what has left the window.
tm respawn-pane -k -t yarn "bash $work/run.sh $work/game 9 --scroll"
wait_for "How many columns(40/80)?"
keys 40 Enter
wait_for "I WANT YOU TO"
keys z Enter z Enter
for _ in $(seq 100); do [ "$(block_characters)" -gt 0 ] && break; sleep 0.05; done
[ "$(block_characters)" -gt 0 ] || fail "--scroll: the picture area is not drawn"
pictured=
for command in look "xyzzy lamp" look look look; do
  keys "$command" Enter
  for _ in $(seq 100); do [ "$(cursor_line | sed 's/^ *//')" = "YOU, I WANT YOU TO" ] && break; sleep 0.05; done
  [ "$(cursor_line | sed 's/^ *//')" = "YOU, I WANT YOU TO" ] || fail "--scroll: no prompt after $command"
  # The picture as it stands once the notice of Z has gone.
  [ -n "$pictured" ] || pictured=$(pane | head -n 20)
done
pane | grep -qF "▼" && fail "--scroll: a key wait"
[ "$(pane | head -n 20)" = "$pictured" ] || fail "--scroll: the text moved over the picture"
pane | head -n 20 | grep -qF "YOU, I WANT" && fail "--scroll: text in the picture area"
pane | tail -n 4 | grep -qF "here a brass lamp. I see an exit" || fail "--scroll: the last reply is not in the window"
keys PPage
wait_for "PgUp/PgDn: read back"
pane | grep -qF "I Don't know how to XYZZY something!" || fail "--scroll: PageUp does not read back"
keys Escape
wait_for -n "PgUp/PgDn: read back"
keys C-c
wait_file "$work/status.9"
check_restored 9
[ "$(grep -c . "$work/record.9")" = 8 ] || fail "--scroll recorded: $(cat "$work/record.9")"
# Run 10: the demo in 40 columns and 256 colours, where a picture's cells are
# written to the terminal past ncurses: the screen as drawn, with a new
# picture, with one drawn again after another, and after reading back, looks
# as ncurses' own repaint of everything (Ctrl-L) draws it. Compared as the
# cells look (a blank's foreground colour does not show, nor a full block's
# background, and blanks that end a row are left out, since ncurses may send
# them as an erase, which tmux does not show as cells).
cat > "$work/visible.pl" <<'PERL'
use strict; use warnings;
binmode(STDIN, ':encoding(UTF-8)'); binmode(STDOUT, ':encoding(UTF-8)');
# tmux sends a change of colours once, where it happens: a row goes on in
# the colours the row above ended in.
my ($fg, $bg, $attr) = ('d', 'd', '');
while (my $line = <STDIN>) {
  chomp $line;
  my @cells;
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;]*)m//) {
      my @p = split /;/, ($1 eq '' ? '0' : $1);
      while (@p) {
        my $c = shift @p;
        if ($c == 0) { ($fg, $bg, $attr) = ('d', 'd', ''); }
        elsif ($c == 38 || $c == 48) {
          my $v = shift(@p) == 5 ? shift @p : join(',', splice(@p, 0, 3));
          if ($c == 38) { $fg = $v; } else { $bg = $v; }
        }
        elsif ($c == 39) { $fg = 'd'; } elsif ($c == 49) { $bg = 'd'; }
        elsif ($c >= 30 && $c <= 37) { $fg = $c - 30; } elsif ($c >= 90 && $c <= 97) { $fg = $c - 82; }
        elsif ($c >= 40 && $c <= 47) { $bg = $c - 40; } elsif ($c >= 100 && $c <= 107) { $bg = $c - 92; }
        elsif ($c >= 20) { my $off = $c - 20; $attr =~ s/$off//g; }
        elsif (index($attr, $c) < 0) { $attr .= $c; }
      }
      next;
    }
    $line =~ s/^(.)//s;
    my $ch = $1;
    my $reverse = index($attr, '7') >= 0;
    if (!$reverse && $ch eq ' ') { push @cells, " /$bg/$attr"; }
    elsif (!$reverse && $ch eq "\x{2588}") { push @cells, "\x{2588}/$fg/$attr"; }
    else { push @cells, "$ch/$fg/$bg/$attr"; }
  }
  pop @cells while @cells && $cells[-1] =~ m{^ /[^/]*/$};
  print join(' ', @cells), "\n";
}
PERL
visible() { tm capture-pane -p -e -t yarn | perl "$work/visible.pl"; }
# Answers the paging keys until the prompt.
to_prompt() {
  for _ in $(seq 200); do
    case "$(cursor_line)" in *"I WANT YOU TO") return 0 ;; esac
    pane | grep -qF "▼" && keys Space
    sleep 0.05
  done
  fail "no prompt: $1"
}
as_repainted() {
  local drawn
  drawn=$(visible)
  keys C-l
  for _ in $(seq 40); do [ "$(visible)" = "$drawn" ] && return 0; sleep 0.05; done
  diff <(echo "$drawn") <(visible) | head -n 6 || true
  fail "$1: not as ncurses repaints it"
}
if [ -d "$demo" ]; then
  tm resize-window -t yarn -x 100 -y 30
  tm respawn-pane -k -t yarn "env TERM=xterm-256color bash $work/run.sh $demo 10 --columns=40"
  wait_for "old saved game"
  keys n Enter
  to_prompt "the opening"
  [ "$(block_characters)" -gt 0 ] || fail "256 colours: no picture"
  as_repainted "the first picture"
  keys n Enter
  to_prompt "a move"
  as_repainted "a new picture"
  keys s Enter
  to_prompt "a move back"
  as_repainted "a picture drawn again"
  keys PPage
  wait_for "PgUp/PgDn: read back"
  keys Escape
  wait_for -n "PgUp/PgDn: read back"
  as_repainted "the picture after reading back"
  keys C-c
  wait_file "$work/status.10"
  check_restored 10
  # Run 11: the same in a terminal just as wide as the picture, whose rows
  # begin with picture cells, and which erases in the current background:
  # ncurses sends blank runs there as erases, which the cells written past
  # it do not.
  tm resize-window -t yarn -x 40 -y 24
  tm respawn-pane -k -t yarn "env TERM=screen-256color-bce bash $work/run.sh $demo 11 --columns=40"
  wait_for "old saved game"
  keys n Enter
  to_prompt "the opening, 40x24"
  as_repainted "the first picture, 40x24"
  for move in n e w s; do
    keys $move Enter
    to_prompt "$move, 40x24"
    as_repainted "after $move, 40x24"
  done
  keys C-c
  wait_file "$work/status.11"
  check_restored 11
fi
echo "terminal front-end: all checks passed"
