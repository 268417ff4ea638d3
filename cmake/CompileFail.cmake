# Compile-time checks, run as a test (cmake -P): every compiles_*.cpp in DIR must compile, every
# refused_*.cpp must be refused by the compiler with "no matching" or "could not convert" in its
# message (so it fails for the reason it is there, not for a typo). One line per file that does not
# behave, and a failing exit.
#
#   cmake -DCXX=<compiler> -DROOT=<include root> -DDIR=<folder> -P CompileFail.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB files "${DIR}/*.cpp")
list(SORT files)
set(bad "")
set(checked 0)
foreach(f IN LISTS files)
  get_filename_component(n "${f}" NAME)
  execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only "-I${ROOT}" "${f}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  math(EXPR checked "${checked} + 1")
  if(n MATCHES "^compiles_")
    if(NOT rc EQUAL 0)
      list(APPEND bad "${n}: should compile, but:\n${out}")
    endif()
  elseif(n MATCHES "^refused_")
    if(rc EQUAL 0)
      list(APPEND bad "${n}: compiled, but must be refused")
    elseif(NOT out MATCHES "no matching|could not convert|no viable|cannot convert")
      list(APPEND bad "${n}: refused for another reason:\n${out}")
    else()
      message(STATUS "${n}: refused")
    endif()
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no compile checks in ${DIR}")
endif()
if(bad)
  list(JOIN bad "\n" listed)
  message(FATAL_ERROR "${listed}")
endif()
