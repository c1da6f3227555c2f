# Tests of the player as a whole program: its options and configuration file,
# undo, the transcript and saving, all through the plain front-end.
add_test(NAME player.options
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/frontends/options_test.sh $<TARGET_FILE:yarnspin>
          ${CMAKE_SOURCE_DIR}/tests/games/first-steps)
add_test(NAME player.files
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/robustness/player_files_test.sh $<TARGET_FILE:yarnspin>
          ${CMAKE_SOURCE_DIR}/tests/games/first-steps)
set_tests_properties(player.files PROPERTIES SKIP_RETURN_CODE 77)
if(TARGET demo)
  add_test(NAME player.plain
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/frontends/player_test.sh $<TARGET_FILE:yarnspin>
            ${CMAKE_BINARY_DIR}/games/demo ${CMAKE_SOURCE_DIR}/tests/games/demo/input.txt)
endif()
if(TARGET demo AND TARGET yarnkit)
  add_test(NAME player.file_size_limit
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/robustness/file_size_limit_test.sh $<TARGET_FILE:yarnspin>
            ${CMAKE_BINARY_DIR}/games/demo $<TARGET_FILE:yarnkit>)
endif()
find_program(YARN_PLAYER_TMUX tmux)
if(TARGET yarnspin-terminal AND YARN_PLAYER_TMUX)
  add_test(NAME player.transcript_tmux
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/frontends/transcript_tmux_test.sh $<TARGET_FILE:yarnspin>
            ${CMAKE_SOURCE_DIR}/tests/games/first-steps)
  set_tests_properties(player.transcript_tmux PROPERTIES TIMEOUT 120)
endif()
