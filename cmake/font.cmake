# The 8x8 character set of the graphics-mode text: a small host tool converts
# the console font YARN_FONT_PSF into generated/cga_font.cpp (YARN_FONT_CPP)
# at build time. Included by src/platform, whose library compiles it.
find_package(ZLIB REQUIRED)
if(NOT EXISTS "${YARN_FONT_PSF}")
  message(FATAL_ERROR "8x8 console font not found: ${YARN_FONT_PSF} (Debian package console-setup-linux)")
endif()

add_executable(psf_to_cpp ${CMAKE_CURRENT_LIST_DIR}/psf_to_cpp.cpp)
target_link_libraries(psf_to_cpp PRIVATE ZLIB::ZLIB)

set(YARN_FONT_CPP ${CMAKE_BINARY_DIR}/generated/cga_font.cpp)
add_custom_command(
  OUTPUT ${YARN_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND psf_to_cpp ${YARN_FONT_PSF} ${YARN_FONT_CPP}
  DEPENDS psf_to_cpp ${YARN_FONT_PSF}
  COMMENT "Converting ${YARN_FONT_PSF} to the graphics-mode character set"
  VERBATIM)
