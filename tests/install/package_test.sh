#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its files in their
# Debian places, a dependency for every library its programs link (and each
# dependency satisfied here), and, unpacked into an empty root, the demo's
# walkthrough played by the unpacked yarnspin in the plain front-end.
#   package_test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
fail() { echo "package test: $*"; exit 1; }
debs=("$build"/yarnspin_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $build"
deb=${debs[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/games/yarnspin ./usr/bin/yarnkit ./usr/share/man/man6/yarnspin.6.gz ./usr/share/man/man1/yarnkit.1.gz \
  ./usr/share/yarnspin/games/demo/YRN01A.DAT ./usr/share/bash-completion/completions/yarnspin \
  ./usr/share/bash-completion/completions/yarnkit ./usr/share/applications/yarnspin.desktop \
  ./usr/share/icons/hicolor/scalable/apps/yarnspin.svg ./usr/share/doc/yarnspin/README.md \
  ./usr/share/doc/yarnspin/docs/yarn-language.md; do
  grep -qx -- "$file" <<<"$contents" || fail "$file is not in the package"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

dpkg -x "$deb" "$root"

# Every library a program of the package links directly must come from a
# package it depends on, and every dependency must be satisfied here.
depends=$(dpkg-deb -f "$deb" Depends)
declare -A wanted=()
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  clause=$(sed 's/^ *//; s/ *$//' <<<"$clause")
  name=${clause%% *}
  wanted[$name]=1
  installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "dependency $name is not installed here"
  if [[ $clause =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
    op=${BASH_REMATCH[1]}
    case $op in '>=') op=ge ;; '<=') op=le ;; '>>') op=gt ;; '<<') op=lt ;; '=') op=eq ;; esac
    dpkg --compare-versions "$installed" "$op" "${BASH_REMATCH[2]}" ||
      fail "dependency $clause is not met by the installed $installed"
  fi
done
while IFS= read -r program; do
  libraries=$(ldd "$program")
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3}' <<<"$libraries")
    [ -n "$path" ] || fail "${program#"$root"} links $soname, which is not found here"
    owner=""
    # With the merged /usr, a library may be registered under either path.
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | sed 's/:.*//; s/, .*//') && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no installed package holds $soname, which ${program#"$root"} links"
    [ -n "${wanted[$owner]:-}" ] || fail "${program#"$root"} links $soname from $owner, which is not a dependency"
  done
done < <(find "$root" -type f -perm -u+x -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)

# The unpacked tree plays the demo, found relative to the unpacked program.
bash tests/install/play_demo.sh "$root/usr/games/yarnspin" tests/games/demo
for program in "$root"/usr/libexec/yarnspin/yarnspin-*; do
  [ -x "$program" ] || fail "no front-end program in /usr/libexec/yarnspin"
  bash tests/install/play_demo.sh "$program" tests/games/demo
done
echo "package test: $(basename "$deb") checked: $depends"
