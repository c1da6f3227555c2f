#!/usr/bin/env bash
# Checks the Debian packages that `make package` built (yarnspin, and
# yarnspin-terminal and yarnspin-window when those front-ends are built): the
# files in their Debian places and packages, a dependency for every library a
# program links (and each dependency satisfied here), the front-end libraries
# kept out of yarnspin's dependencies, and, with every package unpacked into
# an empty root, the demo's walkthrough played by each unpacked program in the
# plain front-end, and the unpacked yarnkit's web runtime.
#   package_test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
fail() { echo "package test: $*"; exit 1; }
deb_of() { echo "$build/$1_"*.deb; }
main=$(deb_of yarnspin)
[ -f "$main" ] || fail "no yarnspin package in $build"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# has PACKAGE FILE...: each file is in that package.
has() {
  local deb contents file
  deb=$(deb_of "$1")
  shift
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for file in "$@"; do
    grep -qx -- ".$file" <<<"$contents" || fail "$file is not in $(basename "$deb")"
  done
}
has yarnspin /usr/games/yarnspin /usr/bin/yarnkit /usr/share/man/man6/yarnspin.6.gz /usr/share/man/man1/yarnkit.1.gz \
  /usr/share/yarnspin/games/demo/YRN01A.DAT /usr/share/yarnspin/games/demo/S000.PAK \
  /usr/share/bash-completion/completions/yarnspin /usr/share/bash-completion/completions/yarnkit \
  /usr/share/doc/yarnspin/README.md /usr/share/doc/yarnspin/docs/yarn-language.md /usr/share/doc/yarnspin/copyright
[ -f "$(deb_of yarnspin-terminal)" ] && has yarnspin-terminal /usr/libexec/yarnspin/yarnspin-terminal \
  /usr/share/doc/yarnspin-terminal/copyright
[ -f "$(deb_of yarnspin-window)" ] && has yarnspin-window /usr/libexec/yarnspin/yarnspin-window \
  /usr/share/doc/yarnspin-window/copyright \
  /usr/share/applications/yarnspin.desktop /usr/share/icons/hicolor/scalable/apps/yarnspin.svg

# The package that holds a file, "" when none does.
owner_of() {
  local candidate owner
  # With the merged /usr, a library may be registered under either path.
  for candidate in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr$1"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | sed 's/:.*//; s/, .*//') && [ -n "$owner" ] && break
  done
  echo "$owner"
}

for deb in "$build"/*.deb; do
  name=$(dpkg-deb -f "$deb" Package)
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$name is not in the games section"
  depends=$(dpkg-deb -f "$deb" Depends)
  # Every dependency is satisfied here (or is one of these packages).
  declare -A wanted=()
  IFS=',' read -ra clauses <<<"$depends"
  for clause in "${clauses[@]}"; do
    clause=$(sed 's/^ *//; s/ *$//' <<<"$clause")
    dependency=${clause%% *}
    wanted[$dependency]=1
    [ -f "$(deb_of "$dependency")" ] && continue
    installed=$(dpkg-query -W -f='${Version}' "$dependency" 2>/dev/null) ||
      fail "$name: dependency $dependency is not installed here"
    if [[ $clause =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
      op=${BASH_REMATCH[1]}
      case $op in '>=') op=ge ;; '<=') op=le ;; '>>') op=gt ;; '<<') op=lt ;; '=') op=eq ;; esac
      dpkg --compare-versions "$installed" "$op" "${BASH_REMATCH[2]}" ||
        fail "$name: dependency $clause is not met by the installed $installed"
    fi
  done
  # Every library a program of the package links directly comes from a
  # package it depends on.
  unpacked=$root/$name
  dpkg -x "$deb" "$unpacked"
  while IFS= read -r program; do
    libraries=$(ldd "$program")
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      # "libx.so.1 => /path (address)", or for the dynamic loader "/path (address)".
      path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3} substr($1, length($1) - length(s)) == "/" s {print $1}' <<<"$libraries" |
        head -1)
      [ -n "$path" ] || fail "${program#"$unpacked"} links $soname, which is not found here"
      owner=$(owner_of "$path")
      [ -n "$owner" ] || fail "no installed package holds $soname, which ${program#"$unpacked"} links"
      [ -n "${wanted[$owner]:-}" ] || fail "${program#"$unpacked"} links $soname from $owner, not a dependency of $name"
    done
  done < <(find "$unpacked" -type f -perm -u+x -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
  unset wanted
  echo "package test: $name depends on $depends"
done

# Plain play needs none of the front-ends' libraries.
if grep -qE 'libsdl|libncurses|libchafa' <<<"$(dpkg-deb -f "$main" Depends)"; then
  fail "yarnspin depends on a front-end's library: $(dpkg-deb -f "$main" Depends)"
fi

# Every package unpacked into one root: each program finds the demo there.
for deb in "$build"/*.deb; do dpkg -x "$deb" "$root/all"; done
bash tests/install/play_demo.sh "$root/all/usr/games/yarnspin" tests/games/demo
for program in "$root"/all/usr/libexec/yarnspin/yarnspin-*; do
  [ -x "$program" ] || continue
  bash tests/install/play_demo.sh "$program" tests/games/demo
done
compgen -G "$root/all/usr/share/yarnspin/games/demo/SAVEG*" > /dev/null && fail "a game was saved in the installed demo"

# The web runtime is in the package when one had been built (make web)
# before it was made; the unpacked yarnkit finds it beside itself, or says
# to give --runtime.
web=$root/all/usr/share/yarnspin/web
status=0
"$root/all/usr/bin/yarnkit" package --web "$root/all/usr/share/yarnspin/games/demo" -o "$root/site" > "$root/package.log" 2>&1 ||
  status=$?
if [ -f "$web/yarnspin.wasm" ]; then
  [ "$status" = 0 ] || fail "yarnkit package --web with the packaged runtime: $(cat "$root/package.log")"
  cmp -s "$web/yarnspin.wasm" "$root/site/yarnspin.wasm" || fail "the site's yarnspin.wasm is not the packaged one"
  [ -f "$root/site/game/YRN01A.DAT" ] || fail "the packaged site has no game"
  echo "package test: the web runtime is in the package"
else
  [ "$status" = 2 ] && grep -q -- "--runtime" "$root/package.log" ||
    fail "yarnkit package --web with no runtime: status $status, $(cat "$root/package.log")"
  echo "package test: no web runtime in the package (none was built): yarnkit package --web needs --runtime"
fi
echo "package test: all checks passed"
