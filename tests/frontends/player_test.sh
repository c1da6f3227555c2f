#!/usr/bin/env bash
# The player's own features through the plain front-end on the demo: undo in
# the middle of the walkthrough ends in the same game, --transcript holds the
# walkthrough's text and commands and no control byte, a save that cannot be
# written keeps the game's reply and says why on standard error, and
# --save-dir keeps the save areas out of the game's directory.
#
# Usage: player_test.sh YARNSPIN DEMO_DIR WALKTHROUGH
set -uo pipefail
exe=$(realpath "$1")
demo=$(realpath "$2")
walkthrough=$(realpath "$3")
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
play() { (cd "$work/game" && "$exe" --frontend=plain "$@" .); }
fresh_game() {
  rm -rf "$work/game"
  cp -r "$demo" "$work/game"
  rm -f "$work/game"/SAVEG*
}

# --- undo in the walkthrough -------------------------------------------------
fresh_game
play --video-dump="$work/plain.bin" < "$walkthrough" > "$work/plain.txt" 2>&1
# After some commands (not those a question follows) a wrong step is taken and
# undone; after "turn windlass" the next line is "again", which must repeat it.
awk 'BEGIN { split("4 7 9 13 21 26 30 33", at, " "); for (i in at) undo[at[i]] = 1 }
     { print } undo[NR] { print "w"; print "!undo" }' "$walkthrough" > "$work/undo-input.txt"
fresh_game
play --video-dump="$work/undo.bin" < "$work/undo-input.txt" > "$work/undo.txt" 2>&1
cmp -s "$work/plain.bin" "$work/undo.bin" || fail "the walkthrough with undone steps ends on another screen"
undone=$(grep -c "^Undone: W$" "$work/undo.txt")
[ "$undone" = 8 ] || fail "undo said so $undone times for 8 undos"
tail -n 3 "$work/plain.txt" > "$work/plain.end"
tail -n 3 "$work/undo.txt" > "$work/undo.end"
cmp -s "$work/plain.end" "$work/undo.end" || fail "the game ends otherwise after the undone steps"

# --- the transcript ---------------------------------------------------------
fresh_game
play --transcript="$work/transcript.txt" < "$walkthrough" > "$work/tape.txt" 2>&1
[ -s "$work/transcript.txt" ] || fail "no transcript written"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/transcript.txt"; then fail "a control byte in the transcript"; fi
iconv -f UTF-8 -t UTF-8 "$work/transcript.txt" > /dev/null 2>&1 || fail "the transcript is not UTF-8"
# Every line typed ends a line of the transcript, after its prompt.
while IFS= read -r line; do
  awk -v typed="$line" 'substr($0, length($0) - length(typed) + 1) == typed && length($0) > length(typed) { found = 1 }
                        END { exit !found }' "$work/transcript.txt" || fail "the line '$line' is not in the transcript"
done < "$walkthrough"
for text in "THE DAWN WHEEL, a Yarnspin adventure." "Want to use your old saved game ? n"; do
  grep -qF -- "$text" "$work/transcript.txt" || fail "'$text' is not in the transcript"
done
# The demo's texts are plain ASCII, so its transcript is its tape.
cmp -s "$work/tape.txt" "$work/transcript.txt" || fail "the transcript differs from the tape: $(diff "$work/tape.txt" "$work/transcript.txt" | head)"

# --- the transcript switched during play (!SCRIPT) ----------------------------
# Off, the lines and replies stay out of it; on again, they go on being added
# to the --transcript file. Without --transcript, !SCRIPT starts a new file in
# the starting directory.
fresh_game
printf '80\nn\nlook\n!script off\nget tinderbox\n!SCRIPT ON\ni\n' |
  play --transcript="$work/switched.txt" > "$work/switched-tape.txt" 2>&1
grep -qF "Transcript off" "$work/switched-tape.txt" || fail "!script off does not say so"
grep -qF "get tinderbox" "$work/switched.txt" && fail "a line typed while the transcript was off is in it"
grep -qF "I WANT YOU TO look" "$work/switched.txt" || fail "the transcript lost what came before !script off"
grep -qF "I'm carrying a tinderbox." "$work/switched.txt" || fail "the transcript did not go on after !SCRIPT ON"
fresh_game
printf '80\nn\n!script\ni\n' | play > /dev/null 2>&1
grep -qF "I'm carrying nothing at all." "$work/game/yarnspin-transcript.txt" 2>/dev/null ||
  fail "!script did not start a new transcript in the starting directory"

# --- saves that cannot be written --------------------------------------------
save_input() { printf '40\nn\nget tinderbox\nsave\na\ni\n'; }
fresh_game
mkdir "$work/saves"
touch "$work/saves/SAVEGA.DAT"
chmod a-w "$work/saves/SAVEGA.DAT"
save_input | play --save-dir="$work/saves" > "$work/ro.txt" 2> "$work/ro.err"
grep -qF "A Save area not found!" "$work/ro.txt" || fail "the game's reply to a failed save changed: $(grep -A1 Saving "$work/ro.txt")"
grep -qF "yarnspin: the game was not saved: $work/saves/SAVEGA.DAT: is read-only" "$work/ro.err" ||
  fail "a read-only save area: $(cat "$work/ro.err")"
[ "$(wc -l < "$work/ro.err")" = 1 ] || fail "the reason is not shown once: $(cat "$work/ro.err")"
# A directory that cannot be written: the game's own made read-only, or, for
# root (who writes into one anyway), a directory of sysfs.
fresh_game
rodir=""
if [ "$(id -u)" != 0 ]; then
  chmod a-w "$work/game"
  save_input | play > "$work/rodir.txt" 2> "$work/rodir.err"
  chmod u+w "$work/game"
  rodir="."  # named as the game's directory holds it
elif [ -d /sys/kernel ] && ! touch /sys/kernel/yarnspin-test 2>/dev/null; then
  save_input | play --save-dir=/sys/kernel > "$work/rodir.txt" 2> "$work/rodir.err"
  rodir=/sys/kernel
fi
if [ -n "$rodir" ]; then
  grep -qF "A Save area not found!" "$work/rodir.txt" || fail "read-only directory: the game's reply changed"
  named="$rodir/SAVEGA.DAT: "
  [ "$rodir" = . ] && named="SAVEGA.DAT: "
  grep -qF "yarnspin: the game was not saved: $named" "$work/rodir.err" ||
    fail "read-only directory: $(cat "$work/rodir.err")"
  [ "$(wc -l < "$work/rodir.err")" = 1 ] || fail "read-only directory: not said once: $(cat "$work/rodir.err")"
else
  echo "no directory that cannot be written: that case is left out"
fi

# --- --save-dir ----------------------------------------------------------------
fresh_game
save_input | play --save-dir="$work/elsewhere/saves" > "$work/saved.txt" 2> "$work/saved.err"
[ -f "$work/elsewhere/saves/SAVEGA.DAT" ] || fail "--save-dir: no SAVEGA.DAT in the save directory"
ls "$work/game" | grep -qi "^saveg" && fail "--save-dir: a save area was written in the game's directory"
[ ! -s "$work/saved.err" ] || fail "--save-dir: $(cat "$work/saved.err")"
# The save is found there again: restoring it at the start gives back the tinderbox.
printf '40\na\ni\n' | play --save-dir="$work/elsewhere/saves" > "$work/restored.txt" 2>&1
grep -qF "a tinderbox" <(sed -n '/I WANT YOU TO i$/,$p' "$work/restored.txt") ||
  fail "--save-dir: the save was not restored: $(tail -5 "$work/restored.txt")"
touch "$work/not-a-dir"
status=0
play --save-dir="$work/not-a-dir" < /dev/null > /dev/null 2> "$work/err" || status=$?
[ "$status" = 2 ] && grep -qF -- "--save-dir: " "$work/err" || fail "--save-dir on a file: status $status, $(cat "$work/err")"

[ "$failures" = 0 ] && echo "player: all checks passed"
exit $((failures > 0))
