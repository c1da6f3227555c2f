# The authoring kit's code as a library, so that the tests can use it; the
# yarnkit executable keeps only its command line.
file(GLOB YARNKIT_LIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/yarnkit/*.cpp)
list(FILTER YARNKIT_LIB_SOURCES EXCLUDE REGEX "/tools/yarnkit/main\\.cpp$")
if(YARNKIT_LIB_SOURCES AND TARGET yarnkit)
  # Source texts are mapped to the screen's characters with the terminal's table.
  add_library(yarnkitlib STATIC ${YARNKIT_LIB_SOURCES} ${CMAKE_SOURCE_DIR}/src/frontends/terminal/cp437.cpp)
  target_include_directories(yarnkitlib PUBLIC ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(yarnkitlib PUBLIC yarncore)
  set_property(TARGET yarnkit PROPERTY SOURCES ${CMAKE_SOURCE_DIR}/tools/yarnkit/main.cpp)
  target_link_libraries(yarnkit PRIVATE yarnkitlib)
  if(TARGET yarn_tests)
    target_link_libraries(yarn_tests PRIVATE yarnkitlib)
  endif()
endif()
if(TARGET yarnkit AND TARGET yarn_tests)
  # The command-line tests run the built tool.
  add_dependencies(yarn_tests yarnkit)
endif()
if(TARGET yarnkit)
  add_test(NAME yarnkit.files
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/yarnkit_files_test.sh $<TARGET_FILE:yarnkit>
            ${CMAKE_SOURCE_DIR}/tests/games/first-steps/YRN01A.DAT)
  set_tests_properties(yarnkit.files PROPERTIES SKIP_RETURN_CODE 77)
endif()
