# tv_library(<name> [LIBS ...] [PRIVATE_LIBS ...] [EXCLUDE files...]) builds the sources that
# cmake/layers.txt gives <name> into the object library tv_<name>, linked to the libraries its
# line there names. LIBS and PRIVATE_LIBS are third-party libraries; EXCLUDE drops files of the
# folder that belong to a program instead.
#
# The layering is enforced by the include path: each library sees an include root of its own in the
# build tree, ${CMAKE_BINARY_DIR}/include/tv_<name>, holding links to its headers only, at their
# usual paths below src/ ("combat/SoldierScript.h"). It compiles against its own root and, through
# PUBLIC links, the roots of what it builds on, so including a header of a library above fails to
# compile. Headers in a detail/ folder go into a second root that only the library itself sees.
# A library without sources yet becomes an interface library, so dependants link already.
#
# Component types register themselves from static initialisers in their own files. A static
# archive would drop the files nothing else refers to, so the libraries stay object libraries and
# every program takes all of their objects (tv_link_all). Linking everything is about registration
# only: what a library may include is still decided by its own include roots.

set(TV_LAYERS_FILE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TV_LAYERS_FILE})
set(TV_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Reads cmake/layers.txt into global properties: TV_LAYER_NAMES, and per library
# TV_LAYER_<name>_KIND (platform or game), _DEPS and _FILES.
function(tv_read_layers)
  file(STRINGS ${TV_LAYERS_FILE} lines)
  set(kind "")
  set(names "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^\\[(platform|game)\\]$")
      set(kind ${CMAKE_MATCH_1})
      continue()
    endif()
    if(NOT line MATCHES "^([a-z_]+)( \\[([^]]*)\\])?:(.*)$" OR kind STREQUAL "")
      message(FATAL_ERROR "${TV_LAYERS_FILE}: cannot read '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    separate_arguments(files UNIX_COMMAND "${CMAKE_MATCH_3}")
    separate_arguments(deps UNIX_COMMAND "${CMAKE_MATCH_4}")
    list(APPEND names ${name})
    set_property(GLOBAL PROPERTY TV_LAYER_${name}_KIND ${kind})
    set_property(GLOBAL PROPERTY TV_LAYER_${name}_DEPS ${deps})
    set_property(GLOBAL PROPERTY TV_LAYER_${name}_FILES ${files})
  endforeach()
  set_property(GLOBAL PROPERTY TV_LAYER_NAMES ${names})
endfunction()
tv_read_layers()

# Replaces the contents of `root` with links to `headers`, at their paths below src/.
function(tv_link_headers root)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
    get_filename_component(dir ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${header} ${root}/${rel} SYMBOLIC)
  endforeach()
endfunction()

function(tv_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  get_property(names GLOBAL PROPERTY TV_LAYER_NAMES)
  if(NOT name IN_LIST names)
    message(FATAL_ERROR "tv_library(${name}): no line for '${name}' in ${TV_LAYERS_FILE}")
  endif()
  get_property(kind GLOBAL PROPERTY TV_LAYER_${name}_KIND)
  get_property(deps GLOBAL PROPERTY TV_LAYER_${name}_DEPS)
  get_property(patterns GLOBAL PROPERTY TV_LAYER_${name}_FILES)

  set(src ${PROJECT_SOURCE_DIR}/src)
  if(patterns)
    set(globs "")
    foreach(p IN LISTS patterns)
      list(APPEND globs ${src}/${p})
    endforeach()
    file(GLOB files CONFIGURE_DEPENDS ${globs})
  else()
    if(kind STREQUAL "platform")
      set(folder ${src}/platform/${name})
    else()
      set(folder ${src}/${name})
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    # Files another line claims by name (guns inside machines/).
    foreach(other IN LISTS names)
      get_property(claimed GLOBAL PROPERTY TV_LAYER_${other}_FILES)
      foreach(p IN LISTS claimed)
        file(GLOB taken ${src}/${p})
        if(taken)
          list(REMOVE_ITEM files ${taken})
        endif()
      endforeach()
    endforeach()
  endif()
  foreach(f IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()

  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(detail ${headers})
  list(FILTER detail INCLUDE REGEX "/detail/")
  list(FILTER headers EXCLUDE REGEX "/detail/")
  if(detail AND NOT kind STREQUAL "platform")
    message(FATAL_ERROR "tv_library(${name}): detail/ headers are for platform libraries only")
  endif()

  set(root ${TV_INCLUDE_ROOT}/tv_${name})
  set(private_root ${TV_INCLUDE_ROOT}/tv_${name}_detail)
  tv_link_headers(${root} ${headers})
  file(REMOVE_RECURSE ${private_root})
  if(detail)
    tv_link_headers(${private_root} ${detail})
  endif()

  set(links "")
  foreach(d IN LISTS deps)
    list(APPEND links tv_${d})
  endforeach()
  if(kind STREQUAL "game")
    list(APPEND links tv_platform)
  endif()

  if(sources)
    add_library(tv_${name} OBJECT ${sources})
    target_include_directories(tv_${name} PUBLIC ${root})
    if(detail)
      target_include_directories(tv_${name} PRIVATE ${private_root})
    endif()
    target_link_libraries(tv_${name} PUBLIC ${links} ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    set_property(GLOBAL APPEND PROPERTY TV_LIBRARIES tv_${name})
  else()
    add_library(tv_${name} INTERFACE)
    target_include_directories(tv_${name} INTERFACE ${root})
    target_link_libraries(tv_${name} INTERFACE ${links} ${ARG_LIBS})
  endif()
endfunction()

function(tv_link_all target)
  get_property(libs GLOBAL PROPERTY TV_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()

# Tests, benchmarks and tools may use everything: every header below src/ (detail/ ones too, to
# test the platform's SDL side) and the third-party libraries directly.
add_library(tv_everything INTERFACE)
target_include_directories(tv_everything INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tv_everything INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer box2d::box2d)
