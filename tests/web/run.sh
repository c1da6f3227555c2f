#!/usr/bin/env bash
# The browser tests of the web front-end, for CTest:
#   run.sh NATIVE_BUILD SOURCE_DIR
# builds the web front-end and the demo's site into NATIVE_BUILD/web and runs
# web_test.mjs in Debian's chromium. Whatever they need that is missing
# (emscripten, chromium, node, the npm packages) makes them skipped (77),
# with the reason. The tests' report is kept in NATIVE_BUILD/web/browser-test.log
# and what chromium wrote in NATIVE_BUILD/web/chromium.log; a failure shows
# the end of the latter too.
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

bash "$source/src/frontends/web/build.sh" "$build" "$build/web" || { echo "The web front-end did not build."; exit 1; }
export CHROMIUM=$chromium YARN_SITE=$build/web/site YARN_BUILD=$build YARN_SOURCE=$source
export YARN_CHROMIUM_LOG=$build/web/chromium.log
rm -f "$YARN_CHROMIUM_LOG"
node --test --test-reporter=spec "$source/tests/web/web_test.mjs" "$source/tests/web/page_test.mjs" 2>&1 | tee "$build/web/browser-test.log"
status=${PIPESTATUS[0]}
if [ "$status" != 0 ]; then
  echo "The browser tests failed (status $status); their report is in $build/web/browser-test.log."
  if [ -s "$YARN_CHROMIUM_LOG" ]; then
    echo "The end of what chromium wrote ($YARN_CHROMIUM_LOG):"
    tail -n 40 "$YARN_CHROMIUM_LOG"
  fi
fi
exit "$status"
