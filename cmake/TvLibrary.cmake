# tv_library(<name> [DEPS ...]) builds the folder's sources into the object library tv_<name>.
# A folder with no sources yet becomes an interface library, so dependants link already.
#
# Component types register themselves from static initialisers in their own files. A static
# archive would drop the files nothing else refers to, so the libraries are object libraries and
# every program takes all of their objects (tv_link_all).
function(tv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(tv_${name} OBJECT ${sources})
    target_include_directories(tv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tv_${name} PUBLIC ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TV_LIBRARIES tv_${name})
  else()
    add_library(tv_${name} INTERFACE)
    target_include_directories(tv_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tv_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(tv_link_all target)
  get_property(libs GLOBAL PROPERTY TV_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libs} tv_app)
endfunction()
