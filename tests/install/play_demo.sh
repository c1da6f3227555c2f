#!/usr/bin/env bash
# Plays the demo adventure's walkthrough with `yarnspin --demo` in the plain
# front-end and compares the screen's tape with the expected transcript, as the
# golden tests do, and that its game was saved in the player's data
# directory. Used on the build tree, on an installed tree and on the
# unpacked Debian package: the program must find the demo by itself.
#   play_demo.sh YARNSPIN WALKTHROUGH_DIR [OPTION...]
set -euo pipefail
exe=$(realpath "$1")
walkthrough=$(cd "$2" && pwd)
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The player's own configuration and data directories are left alone.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
status=0
"$exe" --frontend=plain --demo "$@" < "$walkthrough/input.txt" > actual.raw 2> stderr.txt || status=$?
sed -n '/^YARNSPIN version:/,$p' actual.raw | sed -E 's/^Memory\/string free .*/Memory\/string free #/' > actual.txt
if ! diff -u "$walkthrough/expected.txt" actual.txt; then
  echo "$exe --demo: the transcript differs (exit status $status)"; cat stderr.txt; exit 1
fi
# The walkthrough saves: the demo keeps its games in the player's data
# directory, never in its own (which may belong to the system).
if grep -qix 'save' "$walkthrough/input.txt" && ! compgen -G "$XDG_DATA_HOME/yarnspin/saves/demo/SAVEG?.DAT" > /dev/null; then
  echo "$exe --demo: the game was not saved in \$XDG_DATA_HOME/yarnspin/saves/demo"; exit 1
fi
echo "$exe --demo: the walkthrough plays as expected"
