# cmake -DLIBRARY=<libcorv_display_sdl.so> -DNM=<nm> -DEXPORTS=<file> -DNEEDS=<file> -P HostSymbols.cmake
#
# Writes what a program that links the platform gives the SDL display backend's shared object
# (SdlBackendLibrary.cmake), from the object's dynamic symbol table, C++ names only (the platform's
# and the standard library's templates; the C names are the system libraries' and SDL's own):
#   EXPORTS  a dynamic list of every such name, defined or not: the program exports those it
#            defines, so the object's calls reach the program's platform, and the functions and
#            statics of headers that both define resolve to the program's one copy;
#   NEEDS    a linker script naming, as EXTERN, the names the object needs and does not define
#            (unversioned: a versioned name is a system library's): the program links the archive
#            members that define them even when it calls none of them itself.
# A file is rewritten only when its text changes, so the programs relink only then.
execute_process(COMMAND ${NM} -D --format=posix ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "HostSymbols: ${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(exports "")
set(needs "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(_Z[^ @]*) ([A-Za-z])")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  string(APPEND exports "  ${name};\n")
  if(CMAKE_MATCH_2 STREQUAL "U")
    string(APPEND needs "  ${name}\n")
  endif()
endforeach()

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()
write_if_changed(${EXPORTS} "{\n${exports}};\n")
write_if_changed(${NEEDS} "EXTERN(\n${needs})\n")
