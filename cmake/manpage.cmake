# Writes a manual page from a program's own --help and --version (by
# help2man), so that the page lists exactly the options the program takes.
# Run in script mode:
#   cmake -DHELP2MAN=... -DPROGRAM=... -DPROGRAM_NAME=... -DSECTION=... -DSUMMARY=...
#         -DINCLUDE=page.include -DOUTPUT=page.N [-DSUBCOMMANDS=ON] [-DGZIP=gzip]
#         [-DYARN_DEMO_PATH=...] [-DYARN_DOC_PATH=...] -P manpage.cmake
# INCLUDE holds the sections --help does not give (help2man's include format)
# with @VARIABLES@ filled in here. With SUBCOMMANDS, every subcommand listed
# under "Subcommands:" in --help gets a section of its own from its --help.

# A text for the manual page: backslashes and hyphens escaped, and a leading
# dot or quote kept from being read as a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One subcommand's --help as a subsection: its usage, its summary, and one
# tagged paragraph per argument and option (the help option left out).
function(subcommand_section out sub)
  execute_process(COMMAND ${PROGRAM} ${sub} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${sub} --help failed")
  endif()
  # Brackets would group list elements in CMake; they come back at the end.
  string(REPLACE "[" "<LB>" help "${help}")
  string(REPLACE "]" "<RB>" help "${help}")
  string(REPLACE ";" "<SC>" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(summary "")
  set(usage "")
  set(items "")
  set(tag "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Usage: [^ ]+ (.*)$")
      set(usage "${PROGRAM_NAME} ${CMAKE_MATCH_1}")
    elseif(summary STREQUAL "" AND usage STREQUAL "" AND NOT line STREQUAL "")
      set(summary "${line}")
    elseif(line MATCHES "^  ([^ ].*[^ ])   +([^ ].*)$")
      # The name and its help on one line.
      set(tag "")
      set(name "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
      if(NOT name MATCHES "^-h,--help")
        roff_text(name "${name}")
        roff_text(text "${text}")
        string(APPEND items ".TP\n\\fB${name}\\fR\n${text}\n")
      endif()
    elseif(line MATCHES "^  ([^ ].*[^ ])$")
      # A long name; its help follows on the next line.
      roff_text(tag "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^          +([^ ].*)$" AND NOT tag STREQUAL "")
      roff_text(text "${CMAKE_MATCH_1}")
      string(APPEND items ".TP\n\\fB${tag}\\fR\n${text}\n")
      set(tag "")
    endif()
  endforeach()
  roff_text(usage "${usage}")
  roff_text(summary "${summary}")
  set(section ".SS \"${usage}\"\n${summary}\n${items}")
  string(REPLACE "<LB>" "[" section "${section}")
  string(REPLACE "<RB>" "]" section "${section}")
  string(REPLACE "<SC>" ";" section "${section}")
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

foreach(required HELP2MAN PROGRAM PROGRAM_NAME SECTION SUMMARY INCLUDE OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "manpage.cmake needs -D${required}=...")
  endif()
endforeach()

set(include_file "${OUTPUT}.include")
configure_file(${INCLUDE} ${include_file} @ONLY)

if(SUBCOMMANDS)
  execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
  endif()
  string(REPLACE "\n" ";" lines "${help}")
  set(in_list FALSE)
  set(commands "[COMMANDS]\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Subcommands:")
      set(in_list TRUE)
    elseif(in_list AND line MATCHES "^  ([a-z0-9][a-z0-9-]*)")
      subcommand_section(section ${CMAKE_MATCH_1})
      string(APPEND commands "${section}")
    elseif(NOT line MATCHES "^ ")
      set(in_list FALSE)
    endif()
  endforeach()
  file(APPEND ${include_file} "\n${commands}")
endif()

# Run as for a user whose home is "~", so that paths in the help (the
# configuration file) read as for every user, not as for the one building.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=~ ${HELP2MAN} --no-info --section=${SECTION} --name=${SUMMARY} --include=${include_file}
          --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
# help2man names the program by the path it was run with.
file(READ ${OUTPUT} page)
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
string(REPLACE "${program_dir}/" "" page "${page}")
file(WRITE ${OUTPUT} "${page}")

if(GZIP)
  execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
  endif()
endif()
