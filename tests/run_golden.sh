#!/usr/bin/env bash
# Plays a fixture game through the plain front-end and compares the screen
# tape with expected.txt. The banner lines before "YARNSPIN version" are ours
# to word and the number after "Memory/string free" is ours to choose, so
# they are left out of the comparison. A file `args` in the game's directory
# holds extra options, one per line. A file `built-game` names a game directory
# of the build (games/demo) whose files are played, the directory giving only
# the walkthrough; with `expected-video.bin` the graphics memory at the end
# must equal it.
#
#   run_golden.sh YARNSPIN GAME_DIR [VIDEO_DIFF]
# VIDEO_DIFF (yarn_video_diff of the build), when given, names the first
# differing scan line of a video mismatch and draws both screens as PNG files
# in BUILD/golden-failures/GAME. With YARN_UPDATE_GOLDEN=1 the expected files
# are written from this run instead of compared (only ever on request).
set -euo pipefail
exe=$1
dir=$2
video_diff=${3:-}
name=$(basename "$dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$dir/built-game" ] && cp -r "$(dirname "$exe")/$(cat "$dir/built-game")"/. "$work"/
cp -r "$dir"/. "$work"/
cd "$work"
# No configuration file of the user running the tests.
export XDG_CONFIG_HOME="$work/config"
args=()
[ -f args ] && mapfile -t args < args
[ -f expected-video.bin ] && args+=(--video-dump actual-video.bin)
status=0
"$exe" --frontend=plain "${args[@]}" . < input.txt > actual.raw 2> stderr.txt || status=$?
sed -n '/^YARNSPIN version:/,$p' actual.raw | sed -E 's/^Memory\/string free .*/Memory\/string free #/' > actual.txt

if [ "${YARN_UPDATE_GOLDEN:-}" = 1 ]; then
  cp actual.txt "$dir/expected.txt"
  [ -f expected-video.bin ] && cp actual-video.bin "$dir/expected-video.bin"
  echo "golden $name: expected files written from this run (exit status $status)"
  exit 0
fi

if ! diff -u expected.txt actual.txt; then
  echo "golden transcript differs (exit status $status)"; cat stderr.txt; exit 1
fi
if [ -f expected-video.bin ] && ! cmp -s expected-video.bin actual-video.bin; then
  echo "graphics memory at the end differs from expected-video.bin"
  if [ -n "$video_diff" ]; then
    out="$(dirname "$exe")/golden-failures/$name"
    mkdir -p "$out"
    "$video_diff" expected-video.bin actual-video.bin "$out" || true
  fi
  exit 1
fi
if [ -f expected-status ] && [ "$(cat expected-status)" != "$status" ]; then
  echo "exit status $status, expected $(cat expected-status)"; exit 1
fi
