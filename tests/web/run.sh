#!/usr/bin/env bash
# The browser tests of the web front-end, for CTest:
#   run.sh NATIVE_BUILD SOURCE_DIR
# builds the web front-end and the demo's site into NATIVE_BUILD/web and runs
# web_test.mjs in Debian's chromium. Whatever they need that is missing
# (emscripten, chromium, node, the npm packages) makes them skipped (77),
# with the reason.
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
skip() {
  echo "SKIPPED: the web front-end's browser tests: $*"
  exit 77
}
command -v emcmake >/dev/null || skip "emscripten is not installed (apt-get install emscripten)"
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "chromium is not installed (apt-get install chromium), nor named in CHROMIUM"
command -v node >/dev/null || skip "node is not installed (apt-get install nodejs)"
[ -d "$source/tests/web/node_modules/puppeteer-core" ] ||
  skip "puppeteer-core is not installed (cd tests/web && npm ci)"

bash "$source/src/frontends/web/build.sh" "$build" "$build/web" || exit 1
export CHROMIUM=$chromium YARN_SITE=$build/web/site YARN_BUILD=$build YARN_SOURCE=$source
exec node --test --test-reporter=spec "$source/tests/web/web_test.mjs"
