# The adventure that comes with Yarnspin, built into ${CMAKE_BINARY_DIR}/games/demo:
# its database compiled from games/demo/demo.yarn and its pictures coded from
# the PNG images in games/demo/pictures, as games/demo/pictures/pictures.txt
# lists them (NAME PALETTE BACKGROUND [X,Y,W,H]).
if(NOT TARGET yarnkit)
  return()
endif()

set(YARN_DEMO_SOURCE ${CMAKE_SOURCE_DIR}/games/demo)
set(YARN_DEMO_DIR ${CMAKE_BINARY_DIR}/games/demo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${YARN_DEMO_SOURCE}/pictures/pictures.txt)

add_custom_command(
  OUTPUT ${YARN_DEMO_DIR}/YRN01A.DAT
  COMMAND ${CMAKE_COMMAND} -E make_directory ${YARN_DEMO_DIR}
  COMMAND $<TARGET_FILE:yarnkit> compile ${YARN_DEMO_SOURCE}/demo.yarn -o ${YARN_DEMO_DIR}/YRN01A.DAT
  DEPENDS ${YARN_DEMO_SOURCE}/demo.yarn yarnkit
  COMMENT "Compiling the demo adventure"
  VERBATIM)
set(YARN_DEMO_FILES ${YARN_DEMO_DIR}/YRN01A.DAT)

file(STRINGS ${YARN_DEMO_SOURCE}/pictures/pictures.txt YARN_DEMO_PICTURES)
foreach(line ${YARN_DEMO_PICTURES})
  string(REPLACE " " ";" fields "${line}")
  list(LENGTH fields count)
  if(count LESS 3)
    continue()
  endif()
  list(GET fields 0 name)
  list(GET fields 1 palette)
  list(GET fields 2 background)
  set(rect)
  if(count GREATER 3)
    list(GET fields 3 area)
    set(rect --rect ${area})
  endif()
  add_custom_command(
    OUTPUT ${YARN_DEMO_DIR}/${name}.PAK
    COMMAND ${CMAKE_COMMAND} -E make_directory ${YARN_DEMO_DIR}
    COMMAND $<TARGET_FILE:yarnkit> png2pak ${YARN_DEMO_SOURCE}/pictures/${name}.png
            -o ${YARN_DEMO_DIR}/${name}.PAK --palette ${palette} --background ${background} ${rect}
    DEPENDS ${YARN_DEMO_SOURCE}/pictures/${name}.png yarnkit
    COMMENT "Coding the demo picture ${name}"
    VERBATIM)
  list(APPEND YARN_DEMO_FILES ${YARN_DEMO_DIR}/${name}.PAK)
endforeach()

add_custom_target(demo ALL DEPENDS ${YARN_DEMO_FILES})

# The walkthrough as a transcript test, played by yarnkit test.
add_test(NAME demo.walkthrough
  COMMAND $<TARGET_FILE:yarnkit> test ${YARN_DEMO_DIR} ${YARN_DEMO_SOURCE}/walkthrough.test)
# The test blocks of the source itself.
add_test(NAME demo.source_tests COMMAND $<TARGET_FILE:yarnkit> test ${YARN_DEMO_DIR} ${YARN_DEMO_SOURCE}/demo.yarn)
