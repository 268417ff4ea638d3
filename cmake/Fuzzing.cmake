# THROTTLE_FUZZ: the libFuzzer build (clang only, see tools/fuzz.sh). Every target of ours gets
# coverage instrumentation with AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets in
# tests/fuzz link libFuzzer's driver. Tests and benchmarks are not part of this build.
#
# -fno-sanitize=function: clang 14 cannot emit that check's data for coroutine frames when coverage
# is on ("Cannot represent a difference across sections"); it only checks the type of calls through
# function pointers, which the other checks and the normal sanitizer build cover.
option(THROTTLE_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(THROTTLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "THROTTLE_FUZZ needs clang (CXX=clang++): libFuzzer is part of clang")
  endif()
  target_compile_options(throttle_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only)
  target_link_options(throttle_flags INTERFACE -fsanitize=address,undefined)
endif()
