# The web front-end is built with emscripten in a build of its own
# (src/frontends/web; `make web`), never as part of this one. Here: its
# installation when it has been built (where `yarnkit package --web` looks
# for it by default is set in tools/yarnkit), and the browser tests, which
# build it and are skipped, with the reason, when emscripten, chromium or the
# npm packages are not installed.
option(YARN_WEB_TESTS "Build the web front-end and test it in chromium" ON)
# `cmake --install` (and so the Debian package) takes the web runtime along
# into share/yarnspin/web when one has been built by then: the one `make web`
# built, or else the one this build's browser tests built. Without one the
# installation says so and goes on: emscripten is never needed to install.
if(TARGET yarnkit)
  install(CODE "set(YARN_WEB_RUNTIMES \"${CMAKE_SOURCE_DIR}/build-web/runtime;${CMAKE_BINARY_DIR}/web/runtime\")
    set(YARN_WEB_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${YARN_INSTALL_WEBDIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/install_web_runtime.cmake\")" COMPONENT player)
endif()
# The page's zip reader needs only Node (what browsers and Node share), so its
# tests, the random damaged and hostile archives among them, run wherever
# node is, without emscripten or a browser.
if(YARN_WEB_TESTS)
  add_test(NAME web.zip
    COMMAND bash -c "command -v node >/dev/null || { echo 'SKIPPED: node is not installed (apt-get install nodejs)'; exit 77; }; exec node --test \"$0\""
            ${CMAKE_SOURCE_DIR}/tests/web/zip_test.mjs)
  set_tests_properties(web.zip PROPERTIES SKIP_RETURN_CODE 77)
endif()
if(YARN_WEB_TESTS AND TARGET yarnkit AND TARGET demo)
  add_test(NAME web.browser
    COMMAND ${CMAKE_COMMAND} -E env YARN_WERROR=$<IF:$<BOOL:${YARN_WERROR}>,ON,OFF>
            bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 PROCESSORS 4)
  # The installation test installs the runtime these tests build, so it runs
  # after them (and finds none when they were skipped).
  if(TEST install.tree)
    set_tests_properties(install.tree PROPERTIES DEPENDS web.browser)
  endif()
  # Said here too, as ctest shows a skipped test's reason only with -V.
  find_program(YARN_EMCMAKE emcmake)
  find_program(YARN_CHROMIUM NAMES chromium chromium-browser)
  if(NOT YARN_EMCMAKE)
    message(STATUS "emscripten not found (Debian package emscripten): the web front-end's tests will be skipped")
  endif()
  if(NOT YARN_CHROMIUM AND NOT DEFINED ENV{CHROMIUM})
    message(STATUS "chromium not found (Debian package chromium): the web front-end's tests will be skipped")
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/web/node_modules/puppeteer-core)
    message(STATUS "puppeteer-core not installed (make web-deps): the web front-end's tests will be skipped")
  endif()
endif()
