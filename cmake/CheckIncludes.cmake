# Include rules, run as a build step (cmake -P): every file under DIR may include only its own folder,
# the folders in ALLOWED, and headers from outside the project. An include that reaches another folder
# of the project fails the build with one line per offence, naming the file, the line and the rule.
#
#   cmake -DROOT=<project> -DDIR=<folder> -DSELF=game/ride -DALLOWED=engine,game/framework
#         -DRULES=<where the rule is written> -DSTAMP=<file touched when clean> [-DRECURSE=OFF]
#         -P CheckIncludes.cmake
#
# Folders of the project are the top-level ones in PROJECT_ROOTS; an include that starts with one of them,
# or a relative one ("../x/Y.h") that lands in one, is checked; everything else (the standard library,
# Debian's headers, a file beside the includer) is not.
cmake_minimum_required(VERSION 3.25)

set(PROJECT_ROOTS app bench engine game tests tools)
foreach(v ROOT DIR SELF STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckIncludes.cmake: ${v} is not set")
  endif()
endforeach()

string(REPLACE "," ";" allowed "${ALLOWED}")
set(permitted ${SELF} ${allowed})
if(DEFINED RECURSE AND NOT RECURSE)
  file(GLOB files LIST_DIRECTORIES false "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.inl" "${DIR}/*.cpp")
else()
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.inl" "${DIR}/*.cpp")
endif()
list(SORT files)
set(offences "")
foreach(f IN LISTS files)
  file(READ "${f}" text)
  # Characters CMake lists treat specially are masked, so each source line is one list item.
  string(REPLACE "\\" "<bs>" text "${text}")
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  get_filename_component(fdir "${f}" DIRECTORY)
  file(RELATIVE_PATH frel "${ROOT}" "${f}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    set(target "${inc}")
    if(inc MATCHES "^\\.\\.?/")
      get_filename_component(abs "${fdir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH target "${ROOT}" "${abs}")
    endif()
    string(REGEX MATCH "^[^/]+" top "${target}")
    if(NOT top IN_LIST PROJECT_ROOTS OR target STREQUAL top)
      continue()
    endif()
    set(ok FALSE)
    foreach(p IN LISTS permitted)
      string(LENGTH "${p}/" plen)
      string(SUBSTRING "${target}" 0 ${plen} head)
      if(head STREQUAL "${p}/")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      list(JOIN permitted "/, " shown)
      list(APPEND offences "${frel}:${n}: includes \"${inc}\", but ${SELF}/ may include only ${shown}/ (${RULES})")
    endif()
  endforeach()
endforeach()

if(offences)
  list(LENGTH offences count)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "include rules: ${count} include(s) outside what ${SELF}/ builds on:\n  ${listed}\n")
endif()
get_filename_component(stamp_dir "${STAMP}" DIRECTORY)
file(MAKE_DIRECTORY "${stamp_dir}")
file(TOUCH "${STAMP}")
