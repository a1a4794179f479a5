# Fails when the manual page draws any warning from groff (-ww: all of them) or from man.
#   cmake -DPAGE=<milfolio.1> -P checkmanpage.cmake
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 1000) # no line breaks inside the phrases looked for below
execute_process(COMMAND groff -ww -b -man -Tutf8 -z "${PAGE}" RESULT_VARIABLE groff_status ERROR_VARIABLE groff_warnings)
if(NOT groff_status EQUAL 0 OR NOT groff_warnings STREQUAL "")
  message(FATAL_ERROR "groff (status ${groff_status}):\n${groff_warnings}")
endif()
execute_process(COMMAND man --warnings --no-hyphenation --no-justification -l "${PAGE}" RESULT_VARIABLE man_status OUTPUT_VARIABLE text
                ERROR_VARIABLE man_warnings)
if(NOT man_status EQUAL 0 OR NOT man_warnings STREQUAL "")
  message(FATAL_ERROR "man -l (status ${man_status}):\n${man_warnings}")
endif()
# What the page is for: the window, the export, the exit statuses and the settings file.
foreach(needed "--export OUTPUT" "EXIT STATUS" "milfolio.conf" "is refused" "FILES" "recent files")
  string(FIND "${text}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the manual page does not mention '${needed}'")
  endif()
endforeach()
