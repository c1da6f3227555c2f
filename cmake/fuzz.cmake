# libFuzzer targets: every fuzz/NAME_fuzz.cpp becomes the executable
# NAME_fuzz, linked against a copy of the core library built with coverage
# instrumentation and the address and undefined-behaviour sanitizers. Built
# only when YARN_FUZZ is on and the compiler is clang; `fuzz_all` builds them
# all. fuzz/run.sh runs them.
option(YARN_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(NOT YARN_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "YARN_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++); the fuzz targets are not built")
  return()
endif()

set(YARN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

add_library(yarncore_fuzz STATIC ${YARN_CORE_SOURCES} ${YARN_GENERATED_SOURCES})
target_include_directories(yarncore_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
target_compile_options(yarncore_fuzz PUBLIC -fsanitize=fuzzer-no-link ${YARN_FUZZ_SANITIZERS}
  -fno-omit-frame-pointer)
target_link_libraries(yarncore_fuzz PUBLIC PNG::PNG)

# The authoring kit's code, instrumented the same way, for the targets that
# fuzz yarnkit (the compiler, the decompiler and png2pak).
if(YARNKIT_LIB_SOURCES)
  add_library(yarnkit_fuzz STATIC ${YARNKIT_LIB_SOURCES} ${CMAKE_SOURCE_DIR}/src/frontends/terminal/cp437.cpp)
  target_include_directories(yarnkit_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(yarnkit_fuzz PUBLIC yarncore_fuzz)
endif()
set(YARN_KIT_FUZZ_TARGETS compiler_fuzz decompile_fuzz png_fuzz)

add_custom_target(fuzz_all)
file(GLOB YARN_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${YARN_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE yarncore_fuzz)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${YARN_FUZZ_SANITIZERS})
  # The line editor belongs to the interactive front-ends, not to the core.
  if(name STREQUAL "line_editor_fuzz")
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/frontends/line_editor.cpp)
  endif()
  if(name IN_LIST YARN_KIT_FUZZ_TARGETS)
    target_link_libraries(${name} PRIVATE yarnkit_fuzz)
  endif()
  add_dependencies(fuzz_all ${name})
endforeach()
