# The benchmark set (`make bench`): tools/bench/bench.sh plays the demo and a
# padded copy of it through yarnspin and decodes pictures with picture_bench.
# The suite runs it once on a short script only to see that it works; nothing
# checks a figure.
add_executable(picture_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/bench/picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE yarncore)
add_custom_target(bench_set DEPENDS yarnspin yarnkit picture_bench demo)
if(TARGET demo AND NOT YARN_SANITIZE)
  # Built with everything, so that the test finds it.
  set_target_properties(picture_bench PROPERTIES EXCLUDE_FROM_ALL OFF)
  add_test(NAME bench.smoke
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/bench/bench.sh ${CMAKE_BINARY_DIR} --commands 24)
  # Alone, so that its valgrind runs do not starve the timing-sensitive tests.
  set_tests_properties(bench.smoke PROPERTIES LABELS bench TIMEOUT 300 RUN_SERIAL TRUE)
endif()
