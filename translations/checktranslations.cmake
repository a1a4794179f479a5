# Runs lupdate over the sources into a copy of the tracked .ts and fails when the copy has an
# entry without a finished translation (a new or changed text) or one the sources no longer
# have. The tracked file is never written.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
execute_process(COMMAND ${LUPDATE} -silent ${OPTIONS} ${SOURCES} -ts ${copy}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${rc}):\n${out}${err}")
endif()

file(READ ${copy} ts)
# Semicolons (as in file dialog filters) would split CMake's lists.
string(REPLACE ";" "&#59;" ts "${ts}")
# One <message> per entry; report each that lupdate left unfinished or marked vanished/obsolete.
string(REGEX MATCHALL "<message[^>]*>([^<]|<[^/]|</[^m])*</message>" messages "${ts}")
set(faults "")
foreach(message IN LISTS messages)
  if(message MATCHES "<translation type=\"(unfinished|vanished|obsolete)\"")
    set(kind ${CMAKE_MATCH_1})
    string(REGEX MATCH "<source>([^<]*)</source>" _ "${message}")
    string(APPEND faults "  ${kind}: ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
list(LENGTH messages count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TS} holds no messages after lupdate")
endif()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${name} is not complete; run 'cmake --build <build> --target milfolio_lupdate', "
                      "translate the entries below, and commit the .ts:\n${faults}")
endif()
message(STATUS "${name}: every text translated")
