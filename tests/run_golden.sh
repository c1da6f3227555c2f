#!/usr/bin/env bash
# Plays a fixture game through the plain front-end and compares the screen
# tape with expected.txt. The banner lines before "YARNSPIN version" are ours
# to word and the number after "Memory/string free" is ours to choose, so
# they are left out of the comparison. A file `args` in the game's directory
# holds extra options, one per line.
set -euo pipefail
exe=$1
dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$dir"/. "$work"/
cd "$work"
args=()
[ -f args ] && mapfile -t args < args
status=0
"$exe" --frontend=plain "${args[@]}" . < input.txt > actual.raw 2> stderr.txt || status=$?
sed -n '/^YARNSPIN version:/,$p' actual.raw | sed -E 's/^Memory\/string free .*/Memory\/string free #/' > actual.txt
if ! diff -u expected.txt actual.txt; then
  echo "golden transcript differs (exit status $status)"; cat stderr.txt; exit 1
fi
if [ -f expected-status ] && [ "$(cat expected-status)" != "$status" ]; then
  echo "exit status $status, expected $(cat expected-status)"; exit 1
fi
