#!/usr/bin/env bash
# Installs the build with `cmake --install` under a DESTDIR and a prefix of its
# own and checks the installed tree: every file in its place, the manual pages
# naming every option of --help, a valid desktop entry, the demo played by the
# installed program (also after the whole tree is moved), the message when
# there is no game, and the web runtime found by the installed yarnkit.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "install test: $*"; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /opt/yarn > "$root.log" 2>&1 || { cat "$root.log"; fail "cmake --install failed"; }
rm -f "$root.log"
prefix=$root/opt/yarn
# Files written at build time name the configured prefix, not the one given to
# cmake --install.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
games=$(sed -n 's/^YARN_INSTALL_GAMESDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
exe=$prefix/$games/yarnspin

for file in "$games/yarnspin" bin/yarnkit share/yarnspin/games/demo/YRN01A.DAT share/yarnspin/games/demo/S000.PAK \
  share/bash-completion/completions/yarnspin share/bash-completion/completions/yarnkit \
  share/applications/yarnspin.desktop share/icons/hicolor/scalable/apps/yarnspin.svg \
  share/icons/hicolor/64x64/apps/yarnspin.png share/mime/packages/yarnspin.xml \
  share/doc/yarnspin/README.md share/doc/yarnspin/docs/yarn-language.md \
  share/yarnspin/library/standard.yarn share/yarnspin/editors/yarn.tmLanguage.json \
  share/vim/vimfiles/syntax/yarn.vim share/vim/vimfiles/ftdetect/yarn.vim; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$exe" ] || fail "the installed yarnspin is not executable"
for frontend in terminal window; do
  if [ -x "$build/yarnspin-$frontend" ] && [ ! -x "$prefix/libexec/yarnspin/yarnspin-$frontend" ]; then
    fail "yarnspin-$frontend is built but not installed"
  fi
done

# Manual pages: every long option --help lists is in the page.
page() { if [ -e "$1.gz" ]; then gzip -dc "$1.gz"; elif [ -e "$1" ]; then cat "$1"; else fail "$1 is not installed"; fi; }
check_page() {
  local text=$1 help=$2 option warnings
  # The page formats without a warning.
  if command -v man > /dev/null; then
    warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z - <<<"$text" 2>&1 > /dev/null) || true
    [ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
  fi
  for option in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$text" || fail "the manual page lacks $option"
  done
}
if grep -q '^YARN_HELP2MAN:FILEPATH=.*help2man$' "$build/CMakeCache.txt"; then
  yarnspin_page=$(page "$prefix/share/man/man6/yarnspin.6")
  grep -q '^\.TH YARNSPIN "\?6' <<<"$yarnspin_page" || fail "yarnspin's page is not in section 6"
  check_page "$yarnspin_page" "$("$exe" --help)"
  # Written at build time, the page names the demo under the configured prefix.
  grep -q "$configured/share/yarnspin/games/demo" <<<"$yarnspin_page" || fail "yarnspin's page does not name the demo"
  yarnkit_page=$(page "$prefix/share/man/man1/yarnkit.1")
  for sub in $("$prefix/bin/yarnkit" --help | sed -n '/^Subcommands:/,/^[^ ]/s/^  \([a-z0-9]*\).*/\1/p'); do
    grep -q "^\.SS \"yarnkit $sub" <<<"$yarnkit_page" || fail "yarnkit's page has no section for $sub"
    check_page "$yarnkit_page" "$("$prefix/bin/yarnkit" "$sub" --help)"
  done
fi

desktop=$prefix/share/applications/yarnspin.desktop
grep -qF "exec $configured/$games/yarnspin --frontend=window" "$desktop" ||
  fail "the desktop entry does not start the window: $(grep ^Exec "$desktop")"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

# The installed program finds the installed demo, also once the tree is moved.
bash "$source/tests/install/play_demo.sh" "$exe" "$source/tests/games/demo"
mv "$prefix" "$root/moved"
bash "$source/tests/install/play_demo.sh" "$root/moved/$games/yarnspin" "$source/tests/games/demo"
# The moved yarnkit finds its standard library beside itself (not in the
# source tree: YARNKIT_LIBRARY is not set, and the new project includes it).
(cd "$root" && env -u YARNKIT_LIBRARY "$root/moved/bin/yarnkit" new kitgame > /dev/null &&
  env -u YARNKIT_LIBRARY "$root/moved/bin/yarnkit" compile kitgame/kitgame.yarn -o "$root/kitgame.dat") ||
  fail "the installed yarnkit does not compile a new project with its library"
# A front-end program started in yarnspin's place finds it from its own
# directory.
for program in "$root"/moved/libexec/yarnspin/yarnspin-*; do
  [ -x "$program" ] || continue
  bash "$source/tests/install/play_demo.sh" "$program" "$source/tests/games/demo"
done

compgen -G "$root/moved/share/yarnspin/games/demo/SAVEG*" > /dev/null && fail "a game was saved in the installed demo"

# The web runtime: installed when one was built (by `make web`, or by this
# build's browser tests), and found by the installed yarnkit relative to
# itself; without it, yarnkit says to give --runtime.
runtime_built=""
for dir in "$source/build-web/runtime" "$build/web/runtime"; do
  if [ -z "$runtime_built" ] && [ -f "$dir/index.html" ] && [ -f "$dir/yarnspin.js" ] &&
     [ -f "$dir/yarnspin.wasm" ] && [ -f "$dir/yarnspin-page.js" ]; then
    runtime_built=$dir
  fi
done
web=$root/moved/share/yarnspin/web
package_demo() { (cd "$root" && "$root/moved/bin/yarnkit" package --web "$root/moved/share/yarnspin/games/demo" -o "$1"); }
if [ -n "$runtime_built" ]; then
  for file in "$runtime_built"/*; do
    cmp -s "$file" "$web/$(basename "$file")" || fail "the web runtime's $(basename "$file") is not installed"
  done
  package_demo "$root/site" > "$root/package.log" 2>&1 || fail "yarnkit package --web: $(cat "$root/package.log")"
  for file in index.html yarnspin.wasm game/files.json game/YRN01A.DAT; do
    [ -f "$root/site/$file" ] || fail "the packaged site has no $file"
  done
  cmp -s "$web/yarnspin.wasm" "$root/site/yarnspin.wasm" || fail "the site's yarnspin.wasm is not the installed one"
  rm -r "$web"
else
  [ ! -e "$web" ] || fail "share/yarnspin/web is installed with no web runtime built"
fi
status=0
package_demo "$root/nosite" > "$root/package.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "yarnkit package --web with no runtime: status $status"
grep -q -- "no web runtime found (looked in $web).*--runtime" "$root/package.log" ||
  fail "with no web runtime yarnkit does not say where it looked and --runtime: $(cat "$root/package.log")"

# No game named and none here: it says so, names the demo and plays nothing.
mkdir "$root/empty"
status=0
(cd "$root/empty" && XDG_CONFIG_HOME=$root/config "$root/moved/$games/yarnspin" --frontend=plain < /dev/null > out.txt 2> err.txt) ||
  status=$?
[ "$status" = 2 ] || fail "with no game the exit status is $status"
grep -q "no adventure database" "$root/empty/err.txt" || fail "with no game it does not say so: $(cat "$root/empty/err.txt")"
grep -q -- "--demo (it is in $root/moved/share/yarnspin/games/demo)" "$root/empty/err.txt" ||
  fail "with no game it does not name the demo: $(cat "$root/empty/err.txt")"
[ ! -s "$root/empty/out.txt" ] || fail "with no game it still started: $(cat "$root/empty/out.txt")"
echo "install test: all checks passed"
