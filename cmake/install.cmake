# What `cmake --install` puts where (GNUInstallDirs under CMAKE_INSTALL_PREFIX,
# DESTDIR honoured), and the Debian package that CPack builds from it.
#
#   YARN_INSTALL_GAMESDIR/yarnspin          (bin by default; games for Debian)
#   libexec/yarnspin/yarnspin-terminal, yarnspin-window (cmake/frontends.cmake)
#   bin/yarnkit
#   share/yarnspin/games/demo/              the demo adventure, as built
#   share/yarnspin/web/                     the web runtime, when one is built (cmake/web.cmake)
#   share/man/man6/yarnspin.6, man1/yarnkit.1
#   share/bash-completion/completions/yarnspin, yarnkit
#   share/applications/yarnspin.desktop, share/icons/hicolor/*/apps/yarnspin.*
#   share/mime/packages/yarnspin.xml
#   share/doc/yarnspin/README.md, copyright, docs/*.md, examples/demo.yarn
#   share/doc/yarnspin-terminal/copyright, share/doc/yarnspin-window/copyright
set(YARN_INSTALL_COMPLETIONDIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The programs. The front-end programs (yarnspin-terminal, yarnspin-window)
# are installed by their folders (src/frontends/*) where yarnspin looks for them.
install(TARGETS yarnspin RUNTIME DESTINATION ${YARN_INSTALL_GAMESDIR})
install(TARGETS yarnkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything `make play` needs: the player with its front-end programs, and
# the demo.
add_custom_target(player DEPENDS yarnspin)
foreach(target yarnspin-terminal yarnspin-window demo)
  if(TARGET ${target})
    add_dependencies(player ${target})
  endif()
endforeach()

# The demo adventure as the build makes it: the database with its source map,
# and the pictures (not the games saved there while playing it in the build).
if(TARGET demo)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/games/demo/ DESTINATION ${YARN_INSTALL_DEMODIR}
          FILES_MATCHING PATTERN "YRN*.DAT" PATTERN "YRN*.MAP" PATTERN "*.PAK")
  install(FILES ${CMAKE_SOURCE_DIR}/games/demo/demo.yarn DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# Documentation, and each package's copyright file where Debian looks for it
# (share/doc/PACKAGE/copyright).
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(frontend terminal window)
  if(TARGET yarnspin-${frontend})
    install(FILES ${CMAKE_SOURCE_DIR}/data/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yarnspin-${frontend} COMPONENT ${frontend})
  endif()
endforeach()
file(GLOB YARN_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${YARN_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# Manual pages, written at build time from the programs' own --help by
# help2man (cmake/manpage.cmake), so that they list the options the programs
# take. Compressed when gzip is there, as Debian keeps them.
find_program(YARN_HELP2MAN help2man)
find_program(YARN_GZIP gzip)
function(yarn_manual_page target section summary)
  set(page ${CMAKE_BINARY_DIR}/man/${target}.${section})
  set(extra)
  if(ARGN)
    set(extra ${ARGN})
  endif()
  set(outputs ${page})
  set(installed ${page})
  if(YARN_GZIP)
    list(APPEND outputs ${page}.gz)
    set(installed ${page}.gz)
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${YARN_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
            -DPROGRAM_NAME=${target} -DSECTION=${section} -DSUMMARY=${summary}
            -DINCLUDE=${CMAKE_SOURCE_DIR}/data/man/${target}.${section}.include -DOUTPUT=${page}
            -DGZIP=${YARN_GZIP} -DYARN_DEMO_PATH=${YARN_DEMODIR_FULL} -DYARN_DOC_PATH=${CMAKE_INSTALL_FULL_DOCDIR}
            -DYARN_FRONTEND_PATH=${CMAKE_INSTALL_FULL_LIBEXECDIR}/yarnspin
            ${extra} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/data/man/${target}.${section}.include
            ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the manual page ${target}(${section})"
    VERBATIM)
  add_custom_target(man_${target} ALL DEPENDS ${outputs})
  install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
if(YARN_HELP2MAN)
  yarn_manual_page(yarnspin 6 "play illustrated text adventures")
  if(TARGET yarnkit)
    yarn_manual_page(yarnkit 1 "the authoring kit for Yarnspin adventures" -DSUBCOMMANDS=ON)
  endif()
else()
  message(STATUS "help2man not found (Debian package help2man): the manual pages are left out")
endif()

# Shell completion for both programs.
foreach(program yarnspin yarnkit)
  install(FILES ${CMAKE_SOURCE_DIR}/data/completion/yarnspin.bash DESTINATION ${YARN_INSTALL_COMPLETIONDIR}
          RENAME ${program})
endforeach()

# The desktop entry, its icon and the database's file type start the window,
# so they come with the window front-end. The entry runs yarnspin by its path
# under the configured prefix: /usr/games is not on every session's PATH.
if(TARGET yarnspin-window)
  configure_file(${CMAKE_SOURCE_DIR}/data/yarnspin.desktop.in ${CMAKE_BINARY_DIR}/yarnspin.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/yarnspin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT window)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/yarnspin.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/yarnspin.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps COMPONENT window)
  install(FILES ${CMAKE_SOURCE_DIR}/data/yarnspin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME yarnspin.xml COMPONENT window)
endif()

# The Debian packages (`make package`, or cpack in any build tree): yarnspin
# (the player with plain play, yarnkit, the demo, the manual pages, the
# completion and the documentation) and one package per front-end program,
# yarnspin-terminal and yarnspin-window (with the desktop entry), each
# depending on yarnspin. Their library dependencies are worked out by
# dpkg-shlibdeps from the libraries the installed programs actually link, so
# only the front-end packages depend on ncurses, chafa or SDL. yarnspin is a
# game and goes to /usr/games with its page in section 6 (the package preset
# sets YARN_INSTALL_GAMESDIR); yarnkit is an ordinary tool in /usr/bin.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yarnspin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Yarnspin")
set(CPACK_PACKAGE_CONTACT "Yarnspin developers <yarnspin@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL player)
set(CPACK_DEBIAN_PLAYER_PACKAGE_NAME yarnspin)
set(CPACK_DEBIAN_PLAYER_DESCRIPTION "interpreter for illustrated text adventures
Yarnspin plays illustrated text adventures of an old PC system: a text
database and small four-colour pictures. This package plays them headless,
for scripted play; yarnspin-terminal and yarnspin-window play them in a
terminal and in a window that shows the old screen pixel for pixel. It comes
with a demo adventure and yarnkit, a kit to write, compile and inspect
adventures and their pictures.")
set(recommends)
foreach(frontend terminal window)
  if(TARGET yarnspin-${frontend})
    string(TOUPPER ${frontend} upper)
    list(APPEND CPACK_COMPONENTS_ALL ${frontend})
    list(APPEND recommends yarnspin-${frontend})
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME yarnspin-${frontend})
    set(CPACK_COMPONENT_${upper}_DEPENDS player)
  endif()
endforeach()
string(REPLACE ";" ", " CPACK_DEBIAN_PLAYER_PACKAGE_RECOMMENDS "${recommends}")
set(CPACK_DEBIAN_TERMINAL_DESCRIPTION "terminal front-end for the Yarnspin adventure interpreter
Plays Yarnspin adventures in any terminal, with the pictures drawn in
character cells or, where the terminal can, in real pixels.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "window front-end for the Yarnspin adventure interpreter
Plays Yarnspin adventures in a desktop window that shows the old four-colour
screen pixel for pixel, with a menu entry that plays the demo adventure.")
# The paths written into the manual pages are those of the configured prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)

# The installed tree, the demo found from the build tree, and the completion.
add_test(NAME install.tree COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(install.tree PROPERTIES TIMEOUT 300)
add_test(NAME install.demo_in_build_tree
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/play_demo.sh $<TARGET_FILE:yarnspin>
                 ${CMAKE_SOURCE_DIR}/tests/games/demo)
# `make play` configures with nothing of the tests: no GoogleTest wanted.
add_test(NAME install.play_needs_no_test_tools
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/play_configure_test.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/install-play-check)
set_tests_properties(install.play_needs_no_test_tools PROPERTIES TIMEOUT 120)
if(TARGET yarnkit)
  add_test(NAME install.completion
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/completion_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/data/completion/yarnspin.bash)
endif()
