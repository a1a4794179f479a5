# Installs the build into a scratch prefix and checks what a desktop needs of it: the program,
# its desktop entry, the manual page and AppStream metadata that validate together.
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch folder>/usr -P checkinstall.cmake
get_filename_component(root "${PREFIX}" DIRECTORY)
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()
foreach(file bin/milfolio share/applications/milfolio.desktop share/man/man1/milfolio.1.gz
             share/metainfo/io.github.milfolio.milfolio.metainfo.xml share/mime/packages/milfolio.xml)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The metadata with the desktop entry it names, as a software centre reads them.
execute_process(COMMAND appstreamcli validate-tree --no-net --strict "${root}" RESULT_VARIABLE status
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree:\n${report}")
endif()
file(REMOVE_RECURSE "${root}")
