#!/usr/bin/env bash
# yarnkit on files of every kind: inputs that are named pipes, devices or
# directories give a clear error at once; an output is written beside and
# renamed, so a full disk leaves the old file whole and nothing partial; an
# output that is the input is refused; standard output that fails says so.
set -uo pipefail
kit=$(realpath "$1")
database=$(realpath "$2")  # a database the kit accepts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
skipped=0
skip() { echo "SKIP: $*"; skipped=1; }
cd "$work" || exit 1
cp "$database" YRN01A.DAT
"$kit" decompile YRN01A.DAT -o game.yarn || fail "decompile of the fixture"

# Inputs that are not regular files, for every subcommand that reads one.
mkfifo pipe
mkdir dir
for input in pipe /dev/zero dir; do
  for command in "dump $input" "compile $input -o out.dat" "decompile $input -o out.yarn" \
                 "pak2png $input -o out.png" "png2pak $input -o out.pak" "diff YRN01A.DAT $input"; do
    status=0
    timeout 10 "$kit" $command >/dev/null 2>err.txt || status=$?
    [ "$status" != 124 ] || fail "yarnkit $command hangs"
    [ "$status" = 2 ] || fail "yarnkit $command gave status $status"
    grep -Eq "is a (named pipe|device|directory)" err.txt || fail "yarnkit $command: $(cat err.txt)"
  done
done
[ ! -e out.dat ] && [ ! -e out.yarn ] && [ ! -e out.png ] && [ ! -e out.pak ] ||
  fail "a failed run left an output behind"

# An output that is the input is refused, under any name for it.
cp game.yarn kept.yarn
ln -s game.yarn alias.yarn
for output in game.yarn ./game.yarn alias.yarn "$work/game.yarn"; do
  status=0
  "$kit" compile game.yarn -o "$output" >/dev/null 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "compiling over the source as $output gave status $status"
  grep -q "is the input file" err.txt || fail "compiling over the source: $(cat err.txt)"
done
cmp -s kept.yarn game.yarn || fail "the source was changed"
status=0
"$kit" decompile YRN01A.DAT -o YRN01A.DAT >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "decompiling over the database gave status $status"
cmp -s "$database" YRN01A.DAT || fail "the database was changed"

# A full disk (a file size limit stands in for one): the old output stays
# whole and no temporary is left. The messages make the database larger than
# the limit.
for n in $(seq 10 40); do echo "message $n: filler$n \"A message long enough to fill the database up.\""; done >>game.yarn
"$kit" compile game.yarn -o out.dat || fail "compile of the decompiled fixture"
cp out.dat old.dat
size=$(stat -c %s out.dat)
[ "$size" -gt 1024 ] || fail "the fixture database is too small to overflow a 1 KB limit"
echo 'message 41: another "Another message."' >>game.yarn
status=0
(ulimit -f 1; trap '' XFSZ; exec "$kit" compile game.yarn -o out.dat) 2>err.txt || status=$?
[ "$status" = 2 ] || fail "a compile onto a full disk gave status $status"
grep -q "out.dat: cannot be written: File too large" err.txt || fail "a compile onto a full disk: $(cat err.txt)"
cmp -s old.dat out.dat || fail "a failed compile damaged the old database"
leftovers=$(find . -name '.*yarnspin-*')
[ -z "$leftovers" ] || fail "a failed compile left $leftovers"
# A read-only output is not replaced.
chmod a-w out.dat
status=0
"$kit" compile game.yarn -o out.dat 2>err.txt || status=$?
[ "$status" = 2 ] && grep -q "out.dat: is read-only" err.txt || fail "a read-only output: $status $(cat err.txt)"
cmp -s old.dat out.dat || fail "a read-only database was replaced"

# Standard output on a full device.
if [ -w /dev/full ]; then
  status=0
  "$kit" dump YRN01A.DAT >/dev/full 2>err.txt || status=$?
  [ "$status" = 2 ] && grep -q "cannot write standard output: No space left on device" err.txt ||
    fail "dump to /dev/full: $status $(cat err.txt)"
else
  skip "no writable /dev/full: the full-device case is not run"
fi
# Whatever could not be run shows: the test is reported as skipped.
[ "$skipped" = 0 ] || exit 77
echo "yarnkit files: all passed"
