#!/usr/bin/env bash
# Builds the web front-end with emscripten and the demo's site:
#   build.sh NATIVE_BUILD WEB_BUILD
# NATIVE_BUILD is a native build of the tree (its yarnkit, its generated
# character set and its games/demo); WEB_BUILD gets the runtime (runtime/:
# the page, yarnspin.js, yarnspin.wasm) and the demo's site (site/).
# Exits with 77 when emscripten is not installed. YARN_WERROR=ON makes
# warnings errors.
set -euo pipefail
native=$(realpath "$1")
web=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if ! command -v emcmake >/dev/null; then
  echo "emscripten is not installed (Debian package emscripten)"
  exit 77
fi
for need in yarnkit generated/cga_font.cpp games/demo; do
  [ -e "$native/$need" ] || { echo "$native/$need is missing: build the native tree first"; exit 1; }
done
generator=()
[ -f "$web/CMakeCache.txt" ] || { command -v ninja >/dev/null && generator=(-G Ninja); }
emcmake cmake -S "$here" -B "$web" "${generator[@]}" -DYARN_FONT_CPP="$native/generated/cga_font.cpp" \
  -DYARN_WERROR="${YARN_WERROR:-OFF}" >/dev/null
cmake --build "$web" -j "${JOBS:-8}"
"$native/yarnkit" package --web "$native/games/demo" --runtime "$web/runtime" -o "$web/site" \
  --id demo --title "The Dawn Wheel"
echo "The demo's site is in $web/site"
