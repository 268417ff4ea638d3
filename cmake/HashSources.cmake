# cmake -DOUT=<file.cpp> -DLIST=<file listing the sources, one a line> -DNAMESPACE=<ns> -DFUNCTION=<name> -P HashSources.cmake
#
# Writes a source file defining `uint64_t <ns>::<name>()`, a hash of the listed files' contents, so code
# can tell whether what it made in an earlier run came from the same sources (the sound cache's key).
# The file is rewritten only when the hash changes, so an unchanged recipe rebuilds nothing.
file(STRINGS "${LIST}" _files)
set(_all "")
foreach(_f ${_files})
  file(SHA256 "${_f}" _h)
  string(APPEND _all "${_h}")
endforeach()
string(SHA256 _sum "${_all}")
string(SUBSTRING "${_sum}" 0 16 _short)
set(_text "// Made at build time by cmake/HashSources.cmake from ${LIST}: do not edit.\n#include <cstdint>\nnamespace ${NAMESPACE} {\nuint64_t ${FUNCTION}() { return 0x${_short}ull; }\n}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
  if(_old STREQUAL _text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${_text}")
