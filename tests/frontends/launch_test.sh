#!/usr/bin/env bash
# yarnspin plays plain by itself and hands interactive play to a front-end
# program of its own: it must link no device library, find the program where
# YARNSPIN_FRONTEND_DIR (or its own directory) says, pass it the command line
# unchanged, and say plainly when the program is missing.
set -euo pipefail
exe=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No front-end library among the programs yarnspin needs.
needed=$(readelf -d "$exe" | grep NEEDED || true)
for lib in ncurses tinfo chafa glib SDL2 X11; do
  if grep -qi "$lib" <<<"$needed"; then fail "yarnspin needs a front-end library: $lib"; fi
done

# A stand-in front-end program that reports how it was started.
mkdir "$work/bin" "$work/empty"
cat > "$work/bin/yarnspin-terminal" <<'SCRIPT'
#!/usr/bin/env bash
printf '%s\n' "$@" > "$(dirname "$0")/args.txt"
exit 7
SCRIPT
chmod +x "$work/bin/yarnspin-terminal"
status=0
YARNSPIN_FRONTEND_DIR=$work/bin "$exe" --delay-unit=5 --frontend=terminal "$game" </dev/null >/dev/null || status=$?
[ "$status" = 7 ] || fail "the front-end program's exit status did not come back (got $status)"
printf '%s\n' --delay-unit=5 --frontend=terminal "$game" > "$work/want.txt"
diff -u "$work/want.txt" "$work/bin/args.txt" || fail "the front-end program got another command line"

# Missing program: a usage error that names the front-end.
status=0
YARNSPIN_FRONTEND_DIR=$work/empty "$exe" --frontend=window "$game" </dev/null >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "a missing front-end program gave exit status $status"
grep -q "the window front-end is not available" "$work/err.txt" || fail "no message for a missing front-end: $(cat "$work/err.txt")"

# A front-end program that is yarnspin itself (a link to it, or a copy in
# its place) is refused with the reason, never started again and again.
mkdir "$work/self"
ln -s "$(realpath "$exe")" "$work/self/yarnspin-terminal"
cp "$exe" "$work/self/yarnspin-window"
for frontend in terminal window; do
  status=0
  TERM=xterm YARNSPIN_FRONTEND_DIR=$work/self timeout 10 "$exe" --frontend=$frontend "$game" </dev/null >/dev/null \
    2>"$work/err.txt" || status=$?
  [ "$status" = 2 ] || fail "a $frontend front-end program that is yarnspin gave exit status $status (124 is a loop)"
  grep -q "the $frontend front-end's program $work/self/yarnspin-$frontend is this program itself" "$work/err.txt" ||
    fail "no reason for refusing the $frontend program that is yarnspin: $(cat "$work/err.txt")"
done

# A script in the front-end's place that starts yarnspin again is refused
# when yarnspin comes back.
mkdir "$work/wrap"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$(realpath "$exe")" > "$work/wrap/yarnspin-terminal"
chmod +x "$work/wrap/yarnspin-terminal"
status=0
TERM=xterm YARNSPIN_FRONTEND_DIR=$work/wrap timeout 10 "$exe" --frontend=terminal "$game" </dev/null >/dev/null \
  2>"$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "a script in the front-end's place that runs yarnspin gave exit status $status (124 is a loop)"
grep -q "the terminal front-end's program $work/wrap/yarnspin-terminal started yarnspin again" "$work/err.txt" ||
  fail "no reason for refusing the script that runs yarnspin: $(cat "$work/err.txt")"

# Plain play starts nothing else.
YARNSPIN_FRONTEND_DIR=$work/bin "$exe" --frontend=plain "$game" </dev/null >/dev/null
[ "$(cat "$work/bin/args.txt")" = "$(cat "$work/want.txt")" ] || fail "plain play started a front-end program"
echo "ok"
