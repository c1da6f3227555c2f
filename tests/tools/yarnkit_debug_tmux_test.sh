#!/bin/bash
# yarnkit debug at a real terminal (tmux): the author's commands answer
# between the game's prompts, a test's commands play, and each line typed
# shows once (the terminal echoes it). Skipped (status 77) without tmux.
set -u
yarnkit=$1
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed (apt-get install tmux) to play yarnkit debug at a terminal"
  exit 77
fi
work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/debug-tmux.XXXXXX")
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cat >"$work/g.yarn" <<'GAME'
game "T"
message 0: you "YOU"
verb look
verb n
room hall "*A hall"
  north cellar
room cellar "damp cellar"
flag lit
on look do look
on n if in_room hall do goto cellar; look

test walk
  > n
  damp cellar
GAME
"$yarnkit" compile "$work/g.yarn" -o "$work/YRN01A.DAT" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmux -S "$socket" new-session -d -x 80 -y 40 "TERM=dumb '$yarnkit' debug '$work' '$work/g.yarn'; sleep 60"
screen_holds() {  # screen_holds COUNT TEXT: wait up to 10 s for COUNT lines holding TEXT
  for _ in $(seq 100); do
    [ "$(tmux -S "$socket" capture-pane -p -S -100 | grep -cF -- "$2")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
screen_holds 1 "I WANT YOU TO" || fail "no prompt: $(tmux -S "$socket" capture-pane -p)"
tmux -S "$socket" send-keys "@where" Enter
screen_holds 1 "@ in hall (1): A hall" || fail "@where: $(tmux -S "$socket" capture-pane -p)"
tmux -S "$socket" send-keys "@flag lit on" Enter
screen_holds 1 "@ lit (1) = -1 (set)" || fail "@flag: $(tmux -S "$socket" capture-pane -p)"
tmux -S "$socket" send-keys "@run walk" Enter
screen_holds 1 "I'm in a damp cellar." || fail "@run: $(tmux -S "$socket" capture-pane -p)"
tmux -S "$socket" send-keys "@where" Enter
screen_holds 1 "@ in cellar (2)" || fail "@where after @run: $(tmux -S "$socket" capture-pane -p)"
tmux -S "$socket" capture-pane -p -S -100 >"$work/screen"
[ "$(grep -c "I WANT YOU TO @where$" "$work/screen")" = 2 ] || fail "the typed lines: $(cat "$work/screen")"
if grep -qx "@where" "$work/screen"; then fail "a line typed shows twice: $(cat "$work/screen")"; fi
[ "$failures" = 0 ] && echo "debug at a terminal: all checks passed"
exit $((failures > 0))
