#!/usr/bin/env bash
# A file size limit (ulimit -f) makes a write that would pass it fail with
# "File too large", as a full disk does; it must never kill the player or the
# kit with SIGXFSZ. A save fails with its reason and play goes on, the printer
# echo, the transcript and the record are lost with one line each, a dump fails with its
# reason and status 1, and yarnkit's outputs fail with the reason, leaving
# any old file whole.
#
# Usage: file_size_limit_test.sh YARNSPIN DEMO_DIR YARNKIT
set -uo pipefail
exe=$(realpath "$1")
demo=$(realpath "$2")
kit=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cp -r "$demo" "$work/game"
rm -f "$work/game"/SAVEG*
cd "$work/game" || exit 1

# limited COMMAND...: runs COMMAND with no file allowed to grow past 0 bytes;
# its standard output and error go through a pipe (which the limit does not
# touch) to out.txt, and its status to $status.
limited() {
  (ulimit -f 0; exec "$@" 2>&1) < "$work/input.txt" | cat > "$work/out.txt"
  status=${PIPESTATUS[0]}
}

# A save, then play goes on; the printer echo and the transcript.
printf '40\nn\nget tinderbox\nsave\na\npon\ni\n' > "$work/input.txt"
limited "$exe" --frontend=plain --transcript="$work/transcript.txt" --record="$work/record.txt" .
[ "$status" = 0 ] || fail "play under a file size limit gave status $status (153 is SIGXFSZ)"
grep -qF "yarnspin: the game was not saved: SAVEGA.DAT: cannot be written: File too large" "$work/out.txt" ||
  fail "the failed save does not say why: $(cat "$work/out.txt")"
grep -qF "A Save area not found!" "$work/out.txt" || fail "the game's reply to a failed save changed"
grep -qF "tinderbox" <(sed -n '/Save area not found/,$p' "$work/out.txt") || fail "play did not go on after the save"
grep -qF "LPT1.TXT: cannot be written: File too large; the printer echo is lost" "$work/out.txt" ||
  fail "the lost printer echo does not say why: $(cat "$work/out.txt")"
grep -qF "transcript.txt: cannot be written: File too large; the transcript is lost" "$work/out.txt" ||
  fail "the lost transcript does not say why: $(cat "$work/out.txt")"
grep -qF "record.txt: cannot be written: File too large; the rest of the record is lost" "$work/out.txt" ||
  fail "the lost record does not say why: $(cat "$work/out.txt")"
ls -a | grep -q '^\.SAVEG' && fail "the failed save left a temporary behind: $(ls -a)"

# The dumps at the end: each says why, and the run's status says it failed.
printf '40\nn\n' > "$work/input.txt"
for dump in --video-dump="$work/video.bin" --screenshot="$work/shot.png"; do
  limited "$exe" --frontend=plain "$dump" .
  [ "$status" = 1 ] || fail "$dump under a file size limit gave status $status"
  grep -qE "yarnspin: cannot write the (video dump|screenshot) .*: cannot be written: File too large" \
    "$work/out.txt" || fail "$dump: no reason: $(tail -n 2 "$work/out.txt")"
done

# yarnkit: the output fails with its reason, and an old one is left whole.
"$kit" decompile YRN01A.DAT -o "$work/game.yarn" > /dev/null || fail "decompile of the demo"
cp YRN01A.DAT "$work/old.dat"
: > "$work/input.txt"
limited "$kit" compile "$work/game.yarn" -o "$work/old.dat"
[ "$status" = 1 ] || [ "$status" = 2 ] || fail "yarnkit compile under a file size limit gave status $status"
grep -qF "File too large" "$work/out.txt" || fail "yarnkit compile: no reason: $(cat "$work/out.txt")"
cmp -s YRN01A.DAT "$work/old.dat" || fail "yarnkit compile damaged the old output"

[ "$failures" = 0 ] && echo "file size limit: all checks passed"
exit $((failures > 0))
