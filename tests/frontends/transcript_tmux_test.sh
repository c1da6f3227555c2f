#!/usr/bin/env bash
# --transcript in the terminal front-end, played inside a detached tmux
# session: the transcript holds each line as finally entered (not the line
# editor's redraws), the undo key's line and its reply, and no control byte.
#
# Usage: transcript_tmux_test.sh YARNSPIN GAME_DIR
set -euo pipefail
exe=$(realpath "$1")
game=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/yarn-transcript.XXXXXX")
sock="yarn-transcript-test-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- transcript:"
  cat "$work/transcript.txt" 2>/dev/null || true
  exit 1
}
wait_for() {
  for _ in $(seq 200); do
    tm capture-pane -p -t yarn | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "never showed: $1"
}
keys() { tm send-keys -t yarn "$@"; }

mkdir "$work/game"
cp "$game"/YRN*.DAT "$work/game/"
tm new-session -d -s yarn -x 80 -y 24 \
  "cd '$work/game' && '$exe' --frontend=terminal --delay-unit=0 --columns=80 --transcript='$work/transcript.txt' .; echo \$? > '$work/status'; sleep 600"
wait_for "I WANT YOU TO"
keys lokk BSpace BSpace ok Enter
wait_for "YOU, I WANT YOU TO look"
keys "get lamp" Enter
wait_for "Taken."
keys F2
wait_for "Undone: GET LAMP"
keys quit Enter
wait_for "play again?"
keys n Enter
wait_for "Quit without saving? (Y/N)"
keys y
for _ in $(seq 200); do [ -s "$work/status" ] && break; sleep 0.05; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the run did not end well"

t="$work/transcript.txt"
grep -qx "How many columns(40/80)? 80" "$t" || fail "the answer given with --columns is not there"
grep -qx "YOU, I WANT YOU TO look" "$t" || fail "the edited line is not there as entered"
grep -q "lokk\|lo$" "$t" && fail "the editor's redraws are in the transcript"
grep -qx "YOU, I WANT YOU TO get lamp" "$t" || fail "a typed line is missing"
grep -qx "Taken." "$t" || fail "a reply is missing"
grep -qx "YOU, I WANT YOU TO !UNDO" "$t" || fail "the undo key's line is missing"
grep -qx "Undone: GET LAMP" "$t" || fail "the undo's reply is missing"
grep -q "play again? ? n$" "$t" || fail "the last answer is missing"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$t"; then fail "a control byte in the transcript"; fi
iconv -f UTF-8 -t UTF-8 "$t" > /dev/null || fail "the transcript is not UTF-8"
echo "transcript in the terminal: all checks passed"
