# throttle_game_library(<folder> [<folder it builds on>...])
#
# Makes `game_<folder>` from the sources of game/<folder>: a static library linking the engine and the
# libraries of the folders it builds on, or an interface library while the folder has no sources. Its
# includes are checked against the folders it may reach: its own, the engine, the folders named and
# everything those reach in turn (the rows must be declared in order, each after what it builds on).
# A library with component types lists them in its own RegisterGame<Folder>Types function, which
# RegisterGame() calls; it links as an ordinary archive.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeRules.cmake)

function(throttle_game_library name)
  set(_deps ${ARGN})
  set(_target game_${name})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  set(_reach "")
  set(_links "")
  foreach(_d ${_deps})
    if(NOT TARGET game_${_d})
      message(FATAL_ERROR "game/${name} builds on game/${_d}, whose row must come first")
    endif()
    get_property(_r GLOBAL PROPERTY THROTTLE_GAME_REACH_${_d})
    list(APPEND _reach ${_d} ${_r})
    list(APPEND _links game_${_d})
  endforeach()
  list(REMOVE_DUPLICATES _reach)
  set_property(GLOBAL PROPERTY THROTTLE_GAME_REACH_${name} ${_reach})
  set_property(GLOBAL APPEND PROPERTY THROTTLE_GAME_LIBRARIES ${_target})

  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(_sources)
    add_library(${_target} STATIC ${_sources})
    target_link_libraries(${_target} PUBLIC engine throttle_flags ${_links})
    set(_allowed engine)
    foreach(_r ${_reach})
      list(APPEND _allowed game/${_r})
    endforeach()
    throttle_include_rules(${_target} DIR ${_dir} SELF game/${name} ALLOWED ${_allowed}
                           RULES "the table in game/CMakeLists.txt")
  else()
    add_library(${_target} INTERFACE)
    target_link_libraries(${_target} INTERFACE engine ${_links})
  endif()
endfunction()
