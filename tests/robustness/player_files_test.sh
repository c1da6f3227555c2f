#!/usr/bin/env bash
# The player's own files as a whole program: standard output that fails (a
# full device, a pipe whose reader has gone), the --record file, the printer
# on a named pipe, and the one-line errors for game files of the wrong kind.
set -uo pipefail
exe=$(realpath "$1")
game=$(realpath "$2")  # a game directory with YRN01A.DAT and a walkthrough input.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
skipped=0
skip() { echo "SKIP: $*"; skipped=1; }
cd "$work" || exit 1
cp "$game/YRN01A.DAT" "$game/input.txt" .

# Standard output on a full device: a clear message and a failing status.
if [ -w /dev/full ]; then
  status=0
  timeout 20 "$exe" . <input.txt >/dev/full 2>err.txt || status=$?
  [ "$status" = 1 ] || fail "output to /dev/full gave status $status"
  grep -qx "yarnspin: cannot write standard output: No space left on device" err.txt ||
    fail "output to /dev/full: $(cat err.txt)"
else
  skip "no writable /dev/full: the full-device case is not run"
fi

# A pipe whose reader has gone, with SIGPIPE ignored: the run ends at once,
# quietly. The walkthrough is long enough to fill any pipe.
{ echo 80; for _ in $(seq 3000); do echo look; done; } >long.txt
status=$( (trap '' PIPE; timeout 20 "$exe" . <long.txt 2>err.txt | head -c 10 >/dev/null; echo "${PIPESTATUS[0]}") )
[ "$status" = 141 ] || fail "a closed pipe gave status $status (124 is a hang)"
[ ! -s err.txt ] || fail "a closed pipe is not quiet: $(cat err.txt)"

# --record: nothing is emptied before the game has started.
echo "old record" >record.txt
mkdir nogame
"$exe" --record=record.txt nogame </dev/null >/dev/null 2>&1 && fail "a directory without a game was played"
"$exe" --record=record.txt missing </dev/null >/dev/null 2>&1 && fail "a missing game was played"
[ "$(cat record.txt)" = "old record" ] || fail "a run that never started emptied the record"
mkdir broken && printf '"BROKEN",1,2\r\n' >broken/YRN01A.DAT
echo 80 | "$exe" --record=record.txt broken >/dev/null 2>&1 && fail "a broken database was played"
[ "$(cat record.txt)" = "old record" ] || fail "a database that failed to load emptied the record"
# ... and the walkthrough being replayed is never the record.
cp input.txt replay.txt
status=0
"$exe" --record=replay.txt . <replay.txt >/dev/null 2>err.txt || status=$?
[ "$status" = 2 ] || fail "recording over standard input gave status $status"
grep -q "replay.txt: it is standard input" err.txt || fail "no reason for refusing the record: $(cat err.txt)"
cmp -s input.txt replay.txt || fail "the walkthrough on standard input was changed"
status=0
"$exe" --transcript=replay.txt . <replay.txt >/dev/null 2>err.txt || status=$?
[ "$status" = 2 ] || fail "a transcript over standard input gave status $status"
cmp -s input.txt replay.txt || fail "the transcript replaced the walkthrough on standard input"
# The transcript is kept the same way: opened only once the game has started,
# never standard input, a named pipe or the record.
echo "old transcript" >transcript.txt
"$exe" --transcript=transcript.txt missing </dev/null >/dev/null 2>&1 && fail "a missing game was played"
echo 80 | "$exe" --transcript=transcript.txt broken >/dev/null 2>&1 && fail "a broken database was played"
[ "$(cat transcript.txt)" = "old transcript" ] || fail "a run that never started emptied the transcript"
ln -s record.txt record.link
mkfifo transcript.fifo
for args in "--transcript=record.txt --record=record.txt" "--transcript=record.link --record=record.txt" \
  "--transcript=transcript.fifo"; do
  status=0
  # shellcheck disable=SC2086
  timeout 20 "$exe" $args . <input.txt >/dev/null 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$args gave status $status (124 is a hang)"
  grep -qE "cannot write the transcript .*: it (is the --record file too|is a named pipe)" err.txt ||
    fail "$args: no reason for refusing the transcript: $(cat err.txt)"
done
[ "$(cat record.txt)" = "old record" ] || fail "a transcript refused as the record emptied the record"
# The dumps are checked the same way: never the walkthrough, the record or
# the transcript, nor anything but a regular file.
for args in "--video-dump=replay.txt" "--screenshot=replay.txt" "--video-dump=record.txt --record=record.txt" \
  "--screenshot=record.link --transcript=record.txt" "--screenshot=dump.bin --video-dump=dump.bin" \
  "--video-dump=transcript.fifo" "--screenshot=nogame"; do
  status=0
  # shellcheck disable=SC2086
  timeout 20 "$exe" $args . <replay.txt >/dev/null 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$args gave status $status (124 is a hang)"
  grep -qE "cannot write the (video dump|screenshot) .*: it (is standard input|is the --(record|transcript|video-dump) file too|is a named pipe|is a directory)" err.txt ||
    fail "$args: no reason for refusing the dump: $(cat err.txt)"
done
cmp -s input.txt replay.txt || fail "a dump replaced the walkthrough on standard input"
[ "$(cat record.txt)" = "old record" ] || fail "a dump refused as the record emptied the record"
# A dump that fails at the end says why, and the run's status says so.
mkdir unwritable.bin
echo 80 >eighty.txt
for dump in --video-dump --screenshot; do
  status=0
  "$exe" "$dump=unwritable.bin/../unwritable.bin" . <eighty.txt >/dev/null 2>err.txt || status=$?
  [ "$status" != 0 ] || fail "$dump that cannot be written ended with status 0"
done
# Outputs into a folder that is not there are refused before the game starts.
for option in --transcript --record --video-dump --screenshot; do
  status=0
  "$exe" "$option=no-such-folder/file" . <input.txt >out.txt 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$option into a missing folder gave status $status"
  grep -qF "no-such-folder/file: it is in a folder that does not exist ($work/no-such-folder)" err.txt ||
    fail "$option into a missing folder: $(cat err.txt)"
  [ ! -s out.txt ] || fail "$option into a missing folder: the game was started"
  status=0
  "$exe" "$option=input.txt/file" . <eighty.txt >/dev/null 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$option into a file as a folder gave status $status"
  grep -qF "it is in $work/input.txt, which is not a folder" err.txt || fail "$option into a file: $(cat err.txt)"
done

# An output named like one of the game's own files (started in the game's
# directory, or given the database file itself) is refused, and the game's
# file stays as it was.
cp YRN01A.DAT database.bak
printf 'RUNL' >R001.PAK
for args in "--record=YRN01A.DAT ." "--transcript=$work/YRN01A.DAT ." "--video-dump=YRN01A.DAT YRN01A.DAT" \
  "--screenshot=R001.PAK ." "--printer=YRN01A.DAT ."; do
  status=0
  # shellcheck disable=SC2086
  "$exe" $args <input.txt >out.txt 2>err.txt || status=$?
  [ "$status" = 2 ] || fail "$args: an output over the game's own file gave status $status"
  grep -qE "cannot write the (record|transcript|video dump|screenshot|printer echo) .*: it is (the game's database|one of the game's pictures)" \
    err.txt || fail "$args: no reason: $(cat err.txt)"
  cmp -s YRN01A.DAT database.bak || fail "$args: the database was changed"
  [ "$(cat R001.PAK)" = RUNL ] || fail "$args: the picture was changed"
done
rm R001.PAK database.bak

# libpng is never looked for in the game's directory, even with an empty
# element (the current directory) in LD_LIBRARY_PATH.
if command -v cc >/dev/null; then
  mkdir -p planted
  cp YRN01A.DAT planted/
  printf '#include <stdio.h>\n__attribute__((constructor)) static void planted(void) {\n'\
'  FILE* f = fopen("PLANTED-CODE-RAN", "w"); if (f) fclose(f);\n}\n' >planted.c
  cc -shared -fPIC -o planted/libpng16.so.16 planted.c || fail "the planted library did not build"
  echo 80 | LD_LIBRARY_PATH=":${LD_LIBRARY_PATH:-}" "$exe" --screenshot=shot.png planted >/dev/null 2>err.txt
  [ ! -e planted/PLANTED-CODE-RAN ] || fail "--screenshot loaded a library from the game's directory"
  [ -s shot.png ] || fail "--screenshot wrote nothing: $(cat err.txt)"
else
  skip "no C compiler: the planted libpng case is not run"
fi

# A game that starts records every line typed, the answers before the load too.
"$exe" --record=record.txt . <input.txt >/dev/null 2>&1
diff -u input.txt record.txt || fail "the record is not the walkthrough"

# The printer on a named pipe: play goes on, and one line says why.
mkfifo printer.fifo
{ echo 80; echo pon; echo look; echo look; } >pon.txt
status=0
timeout 20 "$exe" --printer=printer.fifo . <pon.txt >/dev/null 2>err.txt || status=$?
[ "$status" != 124 ] || fail "the printer on a named pipe hangs the game"
[ "$(grep -c 'printer.fifo: is a named pipe; the printer echo is lost' err.txt)" = 1 ] ||
  fail "the printer on a named pipe: $(cat err.txt)"

# !SCRIPT's new transcript (a fixed name in the starting directory) never
# writes through a link or waits on a named pipe in its place.
echo precious >precious.txt
ln -s precious.txt yarnspin-transcript.txt
{ echo 80; echo '!script'; echo look; } >script.txt
status=0
timeout 20 "$exe" . <script.txt >out.txt 2>&1 || status=$?
[ "$(cat precious.txt)" = precious ] || fail "!script wrote through a link in the new transcript's place"
# The game's own text wraps the reply: its lines are joined to look for it.
tr '\n' ' ' <out.txt | grep -qF "Cannot write the transcript $work/yarnspin-transcript.txt: it is a symbolic link." ||
  fail "!script over a link: $(tail -n 3 out.txt)"
rm yarnspin-transcript.txt
mkfifo yarnspin-transcript.txt
status=0
timeout 20 "$exe" . <script.txt >out.txt 2>&1 || status=$?
[ "$status" != 124 ] || fail "!script hangs on a named pipe in the new transcript's place"
tr '\n' ' ' <out.txt | grep -qF "yarnspin-transcript.txt: it is a named pipe." || fail "!script over a pipe: $(tail -n 3 out.txt)"
rm yarnspin-transcript.txt

# Game files of the wrong kind are named with what is wrong with them.
mkdir dir-db && mkdir dir-db/YRN01A.DAT
status=0
"$exe" dir-db </dev/null >/dev/null 2>err.txt || status=$?
grep -q "YRN01A.DAT is a directory" err.txt || fail "a database that is a directory: $(cat err.txt)"
mkdir big && truncate -s 17M big/YRN01A.DAT
echo 80 | "$exe" big >/dev/null 2>err.txt
grep -q "YRN01A.DAT: is too large (more than 16 MB)" err.txt || fail "a database too large: $(cat err.txt)"
# A control character in a database name reaches the error line escaped.
name=$'YRN01\e.DAT'
printf '"BROKEN",1,2\r\n' >"$name"
echo 80 | "$exe" "$name" >/dev/null 2>err.txt
grep -q 'YRN01\\x1B.DAT' err.txt || fail "the database name is not escaped: $(cat -v err.txt)"
if grep -q $'\e' err.txt; then fail "a raw escape reached the error line"; fi
# Whatever could not be run shows: the test is reported as skipped.
[ "$skipped" = 0 ] || exit 77
echo "player files: all passed"
