#!/usr/bin/env bash
# What `make play` builds is configured without any test tool: with the tests
# off and GoogleTest made unfindable the configuration succeeds and still has
# the target `player` (the player, its front-end programs and the demo).
#   play_configure_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
if ! cmake -S "$source" -B "$work" -G Ninja -DYARN_BUILD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  > "$work.log" 2>&1; then
  cat "$work.log"; rm -f "$work.log"
  echo "the play configuration needs a test tool"; exit 1
fi
rm -f "$work.log"
# The list is read whole: grep -q would close the pipe early and, under
# pipefail, ninja's broken pipe would fail the test at random.
targets=$(ninja -C "$work" -t targets all)
grep -q '^player:' <<< "$targets" || { echo "the play configuration has no target player"; exit 1; }
echo "the play configuration needs no test tool"
