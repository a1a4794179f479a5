# Fails when the source tree (build folders and .git aside) holds an input saved by a failing
# fuzz run: those belong under the build folder, and a failing one becomes a named seed in
# fuzz/seeds/ once it is fixed.
#   cmake -DSOURCE=<top of the checkout> -P sourcetreeclean.cmake
file(GLOB top LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*" "${SOURCE}/.*")
set(found)
foreach(entry IN LISTS top)
  if(entry MATCHES "^(build.*|\\.git|\\.|\\.\\.)$")
    continue()
  endif()
  if(IS_DIRECTORY "${SOURCE}/${entry}")
    file(GLOB_RECURSE inside RELATIVE "${SOURCE}" "${SOURCE}/${entry}/*")
    list(APPEND found ${inside})
  else()
    list(APPEND found "${entry}")
  endif()
endforeach()
list(FILTER found INCLUDE REGEX "(^|/)(crash|leak|timeout|oom|slow-unit)-[^/]*$")
if(found)
  list(JOIN found "\n  " names)
  message(FATAL_ERROR "fuzzer artifacts in the source tree:\n  ${names}")
endif()
