#!/bin/bash
# yarnkit lsp with a real client: neovim's built-in language-server client,
# headless, scripted by lsp_client.lua. Skipped (status 77) without neovim.
set -u
yarnkit=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null; then
  echo "SKIP: nvim is not installed (apt-get install neovim, or make deps) to run yarnkit lsp with a real client"
  exit 77
fi
dir=$(mktemp -d "${TEST_TMPDIR:-/tmp}/lsp-editor.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/game" "$dir/home"
cat >"$dir/game/main.yarn" <<'GAME'
game "T"
message 0: you "YOU"
verb n
include "rooms.yarn"
on n if in_room hall do goto celar
GAME
cat >"$dir/game/rooms.yarn" <<'GAME'
room hall "*A hall"
room cellar "damp cellar"
GAME
HOME="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_DATA_HOME="$dir/home" XDG_STATE_HOME="$dir/home" \
  YARNKIT="$yarnkit" GAME_DIR="$dir/game" LSP_RESULT="$dir/result.txt" \
  timeout 60 nvim --headless --clean -n -c "luafile $here/lsp_client.lua" </dev/null >"$dir/nvim.log" 2>&1
status=$?
cat "$dir/result.txt" 2>/dev/null
expected="diagnostic 4:29 unknown room 'celar': did you mean 'cellar'?
definition rooms.yarn:0:5
done"
if [ "$status" -ne 0 ] || [ "$(cat "$dir/result.txt" 2>/dev/null)" != "$expected" ]; then
  echo "FAIL: neovim's session with yarnkit lsp (status $status); expected:"
  echo "$expected"
  cat "$dir/nvim.log"
  exit 1
fi
echo "PASS"
