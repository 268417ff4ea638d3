# throttle_include_rules(<target> DIR <folder> [TOP_ONLY] SELF <name> ALLOWED <names>... RULES <text>)
#
# Before <target> compiles, checks that the files of <folder> include nothing of the project outside
# <name> and <names> (folders relative to the project root: "engine", "game/framework"). The check is a
# build step, so a wrong include fails `cmake --build` at once, whatever the include path would allow.
# It reruns when a file of the folder changes; new files re-run the configure step (CONFIGURE_DEPENDS).
# TOP_ONLY: the files directly in <folder>, not its subfolders.
function(throttle_include_rules target)
  cmake_parse_arguments(R "TOP_ONLY" "DIR;SELF;RULES" "ALLOWED" ${ARGN})
  if(R_TOP_ONLY)
    file(GLOB _files CONFIGURE_DEPENDS "${R_DIR}/*.h" "${R_DIR}/*.hpp" "${R_DIR}/*.inl" "${R_DIR}/*.cpp")
    set(_recurse OFF)
  else()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${R_DIR}/*.h" "${R_DIR}/*.hpp" "${R_DIR}/*.inl" "${R_DIR}/*.cpp")
    set(_recurse ON)
  endif()
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/include_rules/${target}.ok")
  string(REPLACE ";" "," _allowed "${R_ALLOWED}")
  add_custom_command(
    OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${PROJECT_SOURCE_DIR}" "-DDIR=${R_DIR}" "-DSELF=${R_SELF}"
            "-DALLOWED=${_allowed}" "-DRULES=${R_RULES}" "-DSTAMP=${_stamp}" "-DRECURSE=${_recurse}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${_files} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    COMMENT "Checking the includes of ${R_SELF}/"
    VERBATIM)
  add_custom_target(${target}_include_rules DEPENDS "${_stamp}")
  add_dependencies(${target} ${target}_include_rules)
endfunction()
