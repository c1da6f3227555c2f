# The front-ends beyond plain, each a player program of its own built when its
# libraries are found, which yarnspin starts when the front-end is chosen.
# Included by CMakeLists.txt after the yarnspin target; one block per
# front-end. Installed in YARN_FRONTEND_INSTALL_SUBDIR, where yarnspin looks.

# Front-end logic that needs no device library (the shared line editor, the
# terminal's layout) is unit-tested in yarn_tests. That target is defined after
# this file is read, so the sources are collected here and added at the end.
set_property(GLOBAL APPEND PROPERTY YARN_FRONTEND_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/src/frontends/line_editor.cpp
  ${CMAKE_SOURCE_DIR}/src/frontends/scrollback.cpp
  ${CMAKE_SOURCE_DIR}/src/frontends/notice_lines.cpp)
function(yarn_add_frontend_test_sources)
  get_property(sources GLOBAL PROPERTY YARN_FRONTEND_TEST_SOURCES)
  if(TARGET yarn_tests AND sources)
    target_sources(yarn_tests PRIVATE ${sources})
    target_include_directories(yarn_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/frontends)
  endif()
endfunction()
cmake_language(DEFER CALL yarn_add_frontend_test_sources)

# --- terminal: ncursesw for the screen and keys, libchafa for pictures -------
set_property(GLOBAL APPEND PROPERTY YARN_FRONTEND_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/src/frontends/terminal/layout.cpp
  ${CMAKE_SOURCE_DIR}/src/frontends/terminal/picture_area.cpp)
pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA IMPORTED_TARGET chafa>=1.8)
if(NCURSESW_FOUND AND CHAFA_FOUND)
  file(GLOB YARN_TERMINAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontends/terminal/*.cpp)
  yarn_add_player(yarnspin-terminal ${YARN_TERMINAL_SOURCES})
  target_link_libraries(yarnspin-terminal PRIVATE PkgConfig::NCURSESW PkgConfig::CHAFA)
  target_compile_definitions(yarnspin-terminal PRIVATE YARN_HAVE_TERMINAL)
  install(TARGETS yarnspin-terminal RUNTIME DESTINATION ${YARN_FRONTEND_INSTALL_SUBDIR} COMPONENT terminal)

  find_program(YARN_TMUX tmux)
  if(YARN_TMUX)
    add_test(NAME frontend.terminal_tmux
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/frontends/terminal_tmux_test.sh
              $<TARGET_FILE:yarnspin> ${CMAKE_SOURCE_DIR}/tests/games/first-steps)
    set_tests_properties(frontend.terminal_tmux PROPERTIES TIMEOUT 120)
  else()
    message(STATUS "tmux not found: the terminal front-end's test is left out")
  endif()
else()
  message(STATUS "ncursesw or chafa (1.8 or later) not found: building without the terminal front-end")
endif()

# --- window: SDL2 for the window, its keys and the beep ----------------------
# Built when SDL2's development files are found; otherwise --frontend=window
# says it is not available. Its test runs under a virtual X server (xvfb-run)
# when one is installed.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
if(SDL2_FOUND)
  file(GLOB YARN_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontends/window/*.cpp)
  # The icon, drawn in data/icons/yarnspin.png, goes into the program as bytes.
  set(YARN_ICON_PNG ${CMAKE_SOURCE_DIR}/data/icons/yarnspin.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${YARN_ICON_PNG})
  file(READ ${YARN_ICON_PNG} yarn_icon_hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," yarn_icon_bytes "${yarn_icon_hex}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/window_icon.cpp CONTENT
"// Generated from data/icons/yarnspin.png: the window's icon as PNG bytes.
#include <cstddef>
#include <cstdint>
namespace yarn::window {
extern const uint8_t kIconPng[] = {@yarn_icon_bytes@};
extern const size_t kIconPngSize = sizeof kIconPng;
}  // namespace yarn::window
" @ONLY)
  yarn_add_player(yarnspin-window ${YARN_WINDOW_SOURCES} ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
  target_compile_definitions(yarnspin-window PRIVATE YARN_HAVE_WINDOW)
  target_link_libraries(yarnspin-window PRIVATE PkgConfig::SDL2)
  install(TARGETS yarnspin-window RUNTIME DESTINATION ${YARN_FRONTEND_INSTALL_SUBDIR} COMPONENT window)
  find_program(YARN_XVFB_RUN xvfb-run)
  find_program(YARN_XAUTH xauth)
  if(YARN_XVFB_RUN AND YARN_XAUTH)
    # yarn_tests is defined after this file, so the test's switch is set on
    # its source file.
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/frontends/window_xvfb_test.cpp APPEND
                 PROPERTY COMPILE_DEFINITIONS YARN_XVFB_RUN="${YARN_XVFB_RUN}")
  else()
    message(STATUS "xvfb-run or xauth not found: the window front-end's test is left out")
  endif()
else()
  message(STATUS "SDL2 not found (Debian package libsdl2-dev): building without the window front-end")
endif()
