#!/usr/bin/env bash
# The terminal front-end's costs (make bench runs it for its terminal rows;
# it drives a terminal and waits for it). Plays the demo in 40 columns in a
# tmux pane of 100 x 30 with 256 colours under callgrind and dumps the count
# after each step: the start, the opening, a move to a room whose picture is
# new, another, a move back to a picture shown before, and three keystrokes
# of the line editor. The counts of a move include the key that ends its
# pager, where the picture is drawn. Needs tmux and valgrind.
# With KEEP_DIR, the dumps are kept there for callgrind_annotate (out.N,
# in the order of the steps).
# Usage: terminal_bench.sh BUILD_DIR [KEEP_DIR]
set -uo pipefail
build=$(cd "$1" && pwd)
keep=${2:-}
work=$(mktemp -d)
socket=$work/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$build/games/demo" "$work/demo"
tmux -S "$socket" new-session -d -x 100 -y 30 \
  "cd '$work/demo' && TERM=xterm-256color valgrind --tool=callgrind --callgrind-out-file='$work/out' \
   '$build/yarnspin-terminal' --columns=40 --no-beep . 2>/dev/null; sleep 30"
pane() { tmux -S "$socket" capture-pane -p; }
dump() { sleep 3; callgrind_control -d "$1" > /dev/null 2>&1; }
for _ in $(seq 300); do pane | grep -qF "saved game" && break; sleep 0.2; done
dump start
tmux -S "$socket" send-keys n Enter; sleep 5; dump opening
# Ends every pager the last step left, counting it with that step.
pagers() { for _ in 1 2 3 4 5; do pane | grep -q "▼" || break; tmux -S "$socket" send-keys Space; sleep 4; dump "$1"; done; }
pagers opening
step() { tmux -S "$socket" send-keys "$2" Enter; sleep 6; dump "$1"; pagers "$1"; }
step "move 1, a new picture" n
step "move 2, a new picture" n
step "move 3, the picture of move 1 again" s
for k in 1 2 3; do tmux -S "$socket" send-keys "$(printf 'loo' | cut -c$k)"; sleep 2; dump "keystroke $k"; done
tmux -S "$socket" kill-server 2>/dev/null
sleep 1
if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/out.* "$keep"/; fi
# The dumps of one step add up.
for n in $(seq 1 100); do
  [ -f "$work/out.$n" ] || break
  awk '/^desc: Trigger: dump/ { sub(/^desc: Trigger: dump /, ""); name = $0 } /^summary:/ { print name "\t" $2 }' \
    "$work/out.$n"
done | awk -F'\t' '$1 != last { if (last != "") print last ": " total; last = $1; total = 0 } { total += $2 }
                   END { if (last != "") print last ": " total }'
